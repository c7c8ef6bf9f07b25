// What the module may ask about nets.

#include "host/src/netlist/nets.h"

#include "host/src/lowlevel/failure.h"

#include <set>

namespace host {

namespace {

// Indices count from 0, while the message gives the number from 1. The pointer leads into the
// netlist and holds only as long as its nets stay where they are.
int netAt(const Netlist& netlist, int index, const Net** net)
{
    if (index < 0 || index >= std::ssize(netlist.nets))
        return fail(QOR_ERR_NOT_FOUND,
                    QString("The netlist \"%1\" has no net %2.").arg(netlist.name, QString::number(index + 1)));
    *net = &netlist.nets[index];
    return 0;
}

int findStepAndNet(DID stepId, int type, int index, Step** step, const Net** net)
{
    HOST_TRY(findEntity(stepId, step));
    return findNet(**step, type, index, net);
}

// Lists the layers in the order of the step. A net with a hole also gets the copper layers on
// which it has no feature, told apart by the flag. With copper 0, drill 1 and copper 2, a net on 0
// and 1 gives all three, and only copper 2 has the flag unset.
QList<lyr_disp_info_struc> layersOf(const Step& step, const Net& net)
{
    // A set, as a net usually has many features on one layer and each layer is to be listed once.
    std::set<int> used;
    for (const FeatureRef& feature : net.features)
        used.insert(feature.layer);
    const bool drilled =
        std::ranges::any_of(used, [&](int layer) { return step.layers[layer]->kind == LAYER_TYPE_DRILL; });

    QList<lyr_disp_info_struc> layers;
    for (int index = 0; index < std::ssize(step.layers); ++index) {
        const Layer& layer = *step.layers[index];
        if (used.contains(index) || (drilled && layer.kind == LAYER_TYPE_COPPER))
            layers.append({.lyrid = layer.id, .flag = used.contains(index)});
    }
    return layers;
}

} // namespace

// Hands out a plain pointer, while the step goes on owning the netlist. If the step lacks it, the
// call fails and the pointer is null.
int findNetlist(const Step& step, int type, const Netlist** netlist)
{
    if (type != DML_NETLIST_CAD && type != DML_NETLIST_CURRENT)
        return fail(QOR_ERR_ARGUMENT, QString("There is no netlist of type %1.").arg(type));
    // The check above leaves two types, so what is not CAD is the current netlist.
    const bool cad = type == DML_NETLIST_CAD;
    *netlist = (cad ? step.cadNetlist : step.currentNetlist).get();
    if (!*netlist)
        return fail(QOR_ERR_NOT_FOUND,
                    QString("The step \"%1\" has no %2 netlist.").arg(step.name, cad ? "CAD" : "current"));
    return 0;
}

int findNet(const Step& step, int type, int index, const Net** net)
{
    const Netlist* netlist = nullptr;
    HOST_TRY(findNetlist(step, type, &netlist));
    return netAt(*netlist, index, net);
}

} // namespace host

using namespace host;

// The id is what dml__net_get_name() and dml__net_name2num() take to name the netlist, without
// step or type.
int dml__net_key2netid(DID stpid, int type, DID* netlistId)
{
    HOST_SEAM();
    Step* step = nullptr;
    const Netlist* netlist = nullptr;
    HOST_TRY(findEntity(stpid, &step));
    HOST_TRY(findNetlist(*step, type, &netlist));
    *netlistId = netlist->id;
    return 0;
}

int dml__net_get_name(DID netlistId, int index, QString* name)
{
    HOST_SEAM();
    Netlist* netlist = nullptr;
    const Net* net = nullptr;
    HOST_TRY(findEntity(netlistId, &netlist));
    HOST_TRY(netAt(*netlist, index, &net));
    *name = net->name;
    return 0;
}

int dml__net_name2num(DID netlistId, int* index, const QString& name)
{
    HOST_SEAM();
    Netlist* netlist = nullptr;
    HOST_TRY(findEntity(netlistId, &netlist));
    // Of several nets with one name, the first is taken. For an unknown name the index keeps the
    // value that the caller gave it, and the call still returns 0.
    if (const auto net = std::ranges::find(netlist->nets, name, &Net::name); net != netlist->nets.end())
        *index = int(net - netlist->nets.begin());
    return 0;
}

int dml__net_get_layers_in_net(DID stpid, int type, int number, QList<lyr_disp_info_struc>* layers)
{
    HOST_SEAM();
    Step* step = nullptr;
    const Net* net = nullptr;
    // The number counts from 1 here, unlike the index in the neighbouring functions. Number 0
    // becomes -1 and is refused by netAt().
    HOST_TRY(findStepAndNet(stpid, type, number - 1, &step, &net));
    *layers = layersOf(*step, *net);
    return 0;
}

int dml__net_all_points_shapes_buried(DID stpid, int type, int index, dml_net_shapes_struc* shapes,
                                      QList<dml_net_point_struc>* points)
{
    HOST_SEAM();
    Step* step = nullptr;
    const Net* net = nullptr;
    HOST_TRY(findStepAndNet(stpid, type, index, &step, &net));
    // Inside the step a layer is known by its position, but the module expects its id. The
    // feature's index stays as it is.
    const auto record = [&](FeatureRef ref) { return dml_feature_struc{step->layers[ref.layer]->id, ref.index}; };

    *shapes = {layersOf(*step, *net), {}};
    for (const FeatureRef& feature : net->features)
        shapes->shapes.append(record(feature));
    // The shapes were replaced as a whole above, and the points are emptied here, so a caller may
    // pass the same lists again without results piling up.
    points->clear();
    for (const NetPoint& point : net->points)
        points->append({record(point.feature), point.side});
    return 0;
}

// The outline is copied into a list of the caller's own. A step without a profile gives an empty
// list, not an error.
int dml__stp_prf2cont(DID stpid, QList<QPolygon>* contour)
{
    HOST_SEAM();
    Step* step = nullptr;
    HOST_TRY(findEntity(stpid, &step));
    *contour = QList<QPolygon>(step->profile.begin(), step->profile.end());
    return 0;
}
