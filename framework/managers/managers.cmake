# Managers, the managers container and its facade.
quorrin_module(framework_managers
  SOURCES managers_container.cpp stack_trace.cpp
  DEPS framework_behaviour_bases framework_extensions engine_async engine_reactive)
