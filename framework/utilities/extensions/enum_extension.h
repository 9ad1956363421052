#pragma once
// Random choice among the values of a registered enumeration (Engine::ReflectEnum), in declaration
// order. An enumeration that was never registered has no values.

#include <algorithm>
#include <cstddef>
#include <vector>

#include "engine/core/reflection.h"
#include "framework/utilities/extensions/sequence_extension.h"

namespace Trevalo::Core::Extensions {

struct EnumExtension {
    /// A uniformly chosen value of E (the empty-sequence error when E has none).
    template <class E>
    static E RandomFrom() {
        return SequenceExtension::GetRandomElement(Engine::EnumValues<E>());
    }

    /// A uniformly chosen value of E other than `excludeValue`; when that leaves nothing, the
    /// empty-sequence error.
    template <class E>
    static E RandomFromWithExclude(E excludeValue) {
        std::vector<E> values = Engine::EnumValues<E>();
        std::erase(values, excludeValue);
        return SequenceExtension::GetRandomElement(values);
    }

    /// The number of named values of E.
    template <class E>
    static std::size_t EntriesCount() {
        return Engine::EnumDescOf<E>().members.size();
    }
};

}  // namespace Trevalo::Core::Extensions
