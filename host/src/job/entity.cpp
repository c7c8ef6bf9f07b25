/*
 * Keeps the table that gives each living entity its row by id, and serves the dml__ functions that
 * look entities up or mark them changed. A constructor takes an id and fills its row; the
 * destructor empties the row but does not remove it, so process ids are not used twice. dml_table
 * and num_dml_table repeat the address and number of the rows.
 */
#include "host/src/job/entity.h"

#include "host/src/lowlevel/failure.h"

#include <QSet>

#include <vector>

namespace {

struct Table {
    std::vector<dml_entity_struc> rows;
    std::vector<host::Entity*> entities;
    QSet<host::Entity*> living; ///< for searches, which would otherwise cross all the free rows
};

/// Never destroyed: entities of static objects may outlive any other order.
Table& table()
{
    static Table* const instance = new Table;
    return *instance;
}

// The table has at least firstProcessId rows, which leaves room for the stored ids; a negative
// storedId adds one more. So the first process id is 100000, in a table of 100001 rows, and the
// next is 100001.
DID takeId(DID storedId)
{
    Table& t = table();
    const std::size_t size = std::max<std::size_t>(t.rows.size(), host::Entity::firstProcessId) + (storedId < 0);
    t.rows.resize(size);
    t.entities.resize(size);
    // resize() can move the rows, so the public pointer must be set again.
    dml_table = t.rows.data();
    num_dml_table = int(size);
    return storedId < 0 ? num_dml_table - 1 : storedId;
}

int findAny(DID id, host::Entity** found)
{
    *found = host::Entity::find(id);
    return *found ? 0 : host::noEntity(id);
}

} // namespace

const dml_entity_struc* dml_table = nullptr;
int num_dml_table = 0;

namespace host {

Entity::Entity(dml_ent_type_enum type, DID parent, const QString& name, DID storedId)
    : id(takeId(storedId))
    , type(type)
    , parent(parent)
    , name(name)
{
    table().rows[id] = {type, parent};
    table().entities[id] = this;
    table().living.insert(this);
}

Entity::~Entity()
{
    table().rows[id] = {};
    table().entities[id] = nullptr;
    table().living.remove(this);
}

bool Entity::isStoredIdFree(DID id)
{
    return id >= 1 && id < firstProcessId && !find(id);
}

Entity* Entity::find(DID id)
{
    return id >= 1 && id < num_dml_table ? table().entities[id] : nullptr;
}

Entity* Entity::find(int type, const QString& name, DID parent)
{
    Entity* newest = nullptr;
    // The set has no order, so the ids decide among entities that match equally: the highest wins.
    for (Entity* candidate : std::as_const(table().living)) {
        if (candidate->type == type && candidate->parent == parent && candidate->name == name
            && (!newest || candidate->id > newest->id))
            newest = candidate;
    }
    return newest;
}

void Entity::setTableData(void* data)
{
    table().rows[id].data = data;
}

int noEntity(DID id)
{
    return fail(QOR_ERR_NO_ENTITY, QString("Nothing of the kind needed is open under the id %1.").arg(id));
}

} // namespace host

int dml__data_exists(int type, const QString& name, DID parent, bool* exists, DID* id)
{
    HOST_SEAM();
    const host::Entity* found = host::Entity::find(type, name, parent);
    *exists = found != nullptr;
    *id = found ? found->id : -1;
    // Finding nothing is no failure: exists is then false and id is -1.
    return 0;
}

int dml__data_id2name(DID id, QString* name)
{
    HOST_SEAM();
    host::Entity* found = nullptr;
    HOST_TRY(findAny(id, &found));
    *name = found->name;
    return 0;
}

int dml__data_change_update(DID id)
{
    HOST_SEAM();
    host::Entity* found = nullptr;
    HOST_TRY(findAny(id, &found));
    found->changed = true;
    return 0;
}

int dml__data_change_check(DID id, bool* changed)
{
    HOST_SEAM();
    host::Entity* found = nullptr;
    HOST_TRY(findAny(id, &found));
    *changed = found->changed;
    return 0;
}
