/*
 * Keeps a flat table of component pointers that stays correct while entities come and go and
 * components are destroyed. Add fills a row, Remove turns it into a hole, and a later Add may
 * squeeze the holes out when no walk is running. A filled cell has a destroy listener on its
 * component, and that listener finds its row through _rowOf, so _entities, _cells and _rowOf must
 * change together.
 */
#include "framework/ecs/component_rows.h"

#include <algorithm>

#include "engine/core/errors.h"
#include "engine/core/type_name.h"

namespace Trevalo::Core::ECS {

std::size_t ComponentRows::ColumnOf(const std::type_info& type) const {
    const auto it = Engine::FindOfType(_columns.begin(), _columns.end(), type, [](const std::type_info* t) -> const std::type_info& { return *t; });
    if (it == _columns.end())
        throw Engine::InvalidOperationError("A walk over a system's matched entities reads only its required classes; " +
                                            Engine::TypeName::Full(type) + " is not one of them.");
    return static_cast<std::size_t>(it - _columns.begin());
}

void ComponentRows::Add(Entity* entity) {
    if (!entity || _rowOf.contains(entity)) return;
    // Needs more than 16 holes that also make up over half the rows: 17 holes in 33 rows trigger
    // it (34 > 33), 17 in 34 do not. It must come before the new row number is taken, because it
    // shortens the list.
    if (_walks == 0 && _holes > 16 && _holes * 2 > _entities.size()) Compact();
    const std::size_t row = _entities.size();
    _entities.push_back(entity);
    _cells.resize(_cells.size() + _columns.size());
    _rowOf.emplace(entity, row);
    for (std::size_t c = 0; c < _columns.size(); ++c) Fill(row, c);
}

void ComponentRows::Remove(Entity* entity) {
    const auto it = _rowOf.find(entity);
    if (it == _rowOf.end()) return;
    // Takes the listeners off now, since Clear and Compact pass over holes and would never do it.
    Empty(it->second);
    _entities[it->second] = nullptr;
    _rowOf.erase(it);
    ++_holes;
}

void ComponentRows::Clear() {
    if (_walks > 0) {
        // A walk holds row numbers: leave holes it will skip.
        while (!_rowOf.empty()) Remove(_rowOf.begin()->first);
        return;
    }
    // The listeners capture this table, so they must come off the components before the rows go,
    // also on destruction.
    for (std::size_t row = 0; row < _entities.size(); ++row)
        if (_entities[row]) Empty(row);
    _entities.clear();
    _cells.clear();
    _rowOf.clear();
    _holes = 0;
}

// The row must not be a hole, because Fill asks the row's entity. A class the entity lacks is
// searched for again at each read.
EntityComponent<>* ComponentRows::At(std::size_t row, std::size_t column) {
    Cell& cell = CellAt(row, column);
    // Emptied by a destruction: the entity may have taken a replacement since.
    if (!cell.component) Fill(row, column);
    return cell.component;
}

void ComponentRows::Fill(std::size_t row, std::size_t column) {
    Cell& cell = CellAt(row, column);
    EntityComponent<>* found = _entities[row]->EComponentOfClass(*_columns[column]);
    if (found == cell.component) return;
    if (cell.component) cell.component->RemoveDestroyListener(cell.listener);
    cell = {};
    if (!found) return;
    Entity* entity = _entities[row];
    cell.component = found;
    // Runs inside the component's destruction, before its memory is released. The row is found again
    // by entity: it may have moved (compaction) or gone, and the cell may hold another component.
    cell.listener = found->AddDestroyListener([this, entity, column, found] {
        const auto it = _rowOf.find(entity);
        if (it == _rowOf.end()) return;
        Cell& c = CellAt(it->second, column);
        if (c.component == found) c = {};
    });
}

void ComponentRows::Empty(std::size_t row) {
    for (std::size_t c = 0; c < _columns.size(); ++c) {
        Cell& cell = CellAt(row, c);
        if (cell.component) cell.component->RemoveDestroyListener(cell.listener);
        cell = {};
    }
}

void ComponentRows::Compact() {
    const std::size_t width = _columns.size();
    std::size_t kept = 0;
    for (std::size_t row = 0; row < _entities.size(); ++row) {
        if (!_entities[row]) continue;
        // With two columns and rows A, hole, B, the last moves from row 2 to row 1 and its cells
        // from 4-5 to 2-3. kept never passes row, so no unread row is overwritten. Listeners need
        // no update, as they capture the entity and not its row.
        if (kept != row) {
            _entities[kept] = _entities[row];
            std::copy_n(_cells.begin() + static_cast<std::ptrdiff_t>(row * width), width, _cells.begin() + static_cast<std::ptrdiff_t>(kept * width));
            _rowOf[_entities[kept]] = kept;
        }
        ++kept;
    }
    _entities.resize(kept);
    _cells.resize(kept * width);
    _holes = 0;
}

}  // namespace Trevalo::Core::ECS
