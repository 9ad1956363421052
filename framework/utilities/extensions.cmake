# The extension functions: a library of their own, next to the utilities.
add_subdirectory(${CMAKE_CURRENT_SOURCE_DIR}/extensions)
