#pragma once

#include "host/dml.h"

namespace host {

/// Something with a row in the entity table, for as long as it lives.
///
/// Ids below firstProcessId are written in jobs: they belong to a step's checklists, to which stored reports refer,
/// and come back with the checklist when its job is opened again. All other ids are counted up and never come back.
class Entity {
public:
    static constexpr DID firstProcessId = 100000;

    /// A stored id must be free: see isStoredIdFree. Without one the entity gets the next process id.
    Entity(dml_ent_type_enum type, DID parent, const QString& name, DID storedId = -1);
    virtual ~Entity();
    Q_DISABLE_COPY_MOVE(Entity)

    static bool isStoredIdFree(DID id);
    /// Takes constant time; null for an id without entity.
    static Entity* find(DID id);
    static Entity* find(int type, const QString& name, DID parent);

    const DID id;
    const dml_ent_type_enum type;
    const DID parent;
    QString name;
    bool changed = false; ///< since it was read or saved

protected:
    void setTableData(void* data);
};

/// The entity of that id if it is a T, else null.
template <class T>
T* entity(DID id)
{
    Entity* found = Entity::find(id);
    return found && found->type == T::entityType ? static_cast<T*>(found) : nullptr;
}

/// Fails with QOR_ERR_NO_ENTITY.
int noEntity(DID id);

/// Like entity(), as a status for HOST_TRY.
template <class T>
int findEntity(DID id, T** found)
{
    *found = entity<T>(id);
    return *found ? 0 : noEntity(id);
}

} // namespace host
