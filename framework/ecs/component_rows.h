#pragma once
// The components of a system's matched entities, one row per entity and one column per required
// class, found once when the entity joins instead of at every read of a per-frame walk (each lookup
// scans the entity's entries and resolves a handle: a few cache misses per bot per system per frame).
//
// A row never points at a freed component: a destroy listener clears the cell before the memory goes,
// and an empty cell is looked up again when read, so a walk sees exactly what Entity::EComponent would
// return, a replacement included (an entity takes one only once the old component is freed).

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "framework/ecs/entity.h"

namespace Trevalo::Core::ECS {

class ComponentRows {
public:
    explicit ComponentRows(std::vector<const std::type_info*> columns) : _columns(std::move(columns)) {}
    ~ComponentRows() { Clear(); }
    ComponentRows(const ComponentRows&) = delete;
    ComponentRows& operator=(const ComponentRows&) = delete;

    /// The column of `type`; throws InvalidOperationError when the class is not one of the columns.
    std::size_t ColumnOf(const std::type_info& type) const;

    /// Appends a row for `entity` (nothing when it has one) with its components found now.
    void Add(Entity* entity);
    /// Drops the row of `entity`, when there is one; the others keep their order.
    void Remove(Entity* entity);
    /// Drops every row (during a walk, leaves holes in their places).
    void Clear();

    /// Rows, holes included; rows added during a walk lie beyond the count the walk started with.
    std::size_t Count() const { return _entities.size(); }
    /// The entity of a row; null for a hole.
    Entity* EntityAt(std::size_t row) const { return _entities[row]; }
    /// The live component of the row's entity in that column, as EComponent would find it; null
    /// when it has none.
    EntityComponent<>* At(std::size_t row, std::size_t column);

    /// While one exists, rows keep their places (holes are squeezed out only between walks).
    class Walk {
    public:
        explicit Walk(ComponentRows& rows) : _rows(rows) { ++_rows._walks; }
        ~Walk() { --_rows._walks; }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;

    private:
        ComponentRows& _rows;
    };

private:
    struct Cell {
        EntityComponent<>* component = nullptr;
        std::uint64_t listener = 0;
    };
    Cell& CellAt(std::size_t row, std::size_t column) { return _cells[row * _columns.size() + column]; }
    void Fill(std::size_t row, std::size_t column);
    void Empty(std::size_t row);
    void Compact();

    std::vector<const std::type_info*> _columns;
    std::vector<Entity*> _entities;
    std::vector<Cell> _cells;  // row-major, _columns.size() per row
    std::unordered_map<Entity*, std::size_t> _rowOf;
    std::size_t _holes = 0;
    int _walks = 0;
};

}  // namespace Trevalo::Core::ECS
