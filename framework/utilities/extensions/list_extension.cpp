/*
 * Holds the one shuffle generator as a function-local static, so that Shuffle for every list type
 * draws from the same sequence.
 */
#include "framework/utilities/extensions/list_extension.h"

#include <chrono>

namespace Trevalo::Core::Extensions {

Engine::RandomGenerator& ListExtension::Generator() {
    static Engine::RandomGenerator generator(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return generator;
}

}  // namespace Trevalo::Core::Extensions
