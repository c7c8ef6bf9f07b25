#pragma once

// The host's data-model library: entities, checklists and nets. Functions that return an int return a status.

#include "host/qor.h"

#include <QList>
#include <QPolygon>
#include <QVariant>

class RepModel;

// Entities

/// The id of an entity: its row in dml_table. An id never passes to another entity of the process.
using DID = int;

enum dml_ent_type_enum {
    DML_ENT_TYPE_NONE = -1,
    DML_ENT_TYPE_JOB = 0,
    DML_ENT_TYPE_STP = 1,
    DML_ENT_TYPE_LYR = 3,
    DML_ENT_TYPE_CHK = 8,
    DML_ENT_TYPE_NET = 12,
    DML_ENT_TYPE_RLM = 32, ///< reference data of a revision compare, named "ilc_rlm"
    DML_ENT_TYPE_DZR = 33, ///< a step's report
};

struct dml_entity_struc {
    dml_ent_type_enum type = DML_ENT_TYPE_NONE;
    DID parent = -1;
    void* data = nullptr; ///< of a report: its dml_dzr_holder_struc
};

struct dml_dzr_holder_struc {
    RepModel* report = nullptr;
};

extern const dml_entity_struc* dml_table;
extern int num_dml_table;

#define DML_IS_ENTITY(id) ((id) >= (1) && (id) < num_dml_table && (dml_table[id].type) != DML_ENT_TYPE_NONE)
#define DML_IS_TYPE(id, wanted) (DML_IS_ENTITY(id) && (dml_table[id].type) == wanted)

/// Looks for a loaded entity by type, name and parent. *id is -1 when there is none.
int dml__data_exists(int type, const QString& name, DID parent, bool* exists, DID* id);
int dml__data_id2name(DID id, QString* name);
/// The library job, whose step "checklib" holds the library's checklists.
int dml__data_lib_get_id(DID* jobId);
/// Marks an entity as having unsaved changes.
int dml__data_change_update(DID id);
int dml__data_change_check(DID id, bool* changed);
/// Starts counting changes: the entity is unchanged from now, unless it has yet to be saved for the first time.
int dml__data_change_create(DID id);
/// Takes a checklist out of memory. What is stored of it stays, unless "on_disk" was set.
int dml__data_close(DID id);
/// Attributes of a library checklist: "name" renames it, and fails when the name is taken; "on_disk" set to 1 has it
/// deleted when it is closed.
int dml__data_setv(DID id, const QString& attribute, const QVariant& value);
/// Attributes of a step: "job_lstid" is the id of its layer list.
int dml__data_getv(DID id, const QString& attribute, QVariant* value);
/// The side is 1 for top, 2 for bottom, and 0 for other layers and for names that the list lacks.
int dml__lst_lyr_get_side(DID lstId, const QString& layer, int* side);
int dml__rlm_is_valid(DID rlmId, bool* valid);
/// A length in internal units as a plain decimal number in the given units.
QString dml__data_qor_pixels2str(double length, qor_units_enum units);

// The step report

int dml__data_set_dzr_free_cb(int (*callback)(DID dzrId));
int dml__data_set_dzr_val_cb(int (*callback)(DID dzrId));
int dml__data_set_dzr_create_cb(int (*callback)(DID stpid, const char* name, RepModel** report));

// Checklists

enum dml_act_status_enum { DML_ACT_NOT_RUN = 0, DML_ACT_COMPLETED = 3, DML_ACT_FAILED = 5 };

/// How a category's thresholds grade its values: small values are worst, large values are, or all are alike.
enum erf_range_type_enum {
    ERF_RANGE_ASCENDING = 0,
    ERF_RANGE_DESCENDING = 1,
    ERF_RANGE_ALL_RED = 2,
    ERF_RANGE_ALL_YELLOW = 3,
    ERF_RANGE_ALL_GREEN = 4,
    ERF_RANGE_ALL_BLUE = 5,
};

struct dml_chklist_struc {
    QString name;
    DID id = -1;
    int count = 0; ///< of its actions
};

int dml__ovx_get_chklists(DID stpid, QList<dml_chklist_struc>* checklists, bool* revisionCompare);
int dml__act_is_temporary_for_edt(DID chkId, bool* temporary);
/// Type 0 is a checklist of manufacturability checks.
int dml__act_get_type(DID chkId, int* type);
/// True for a checklist that compares revisions, which cannot be run again.
int dml__act_is_ilc_chk(DID chkId, bool* iterationCompare);
/// One dml_act_status_enum for each action.
int dml__act_get_chk_res_status(DID chkId, QList<int>* statuses);
/// For each action whose last run did not complete, its title and why, in the order of the actions.
int dml__act_get_chk_res_failures(DID chkId, QStringList* reasons);
int dml__act_get_min_displayed_severity(int* severity);
int dml__ovx_reset_reported_flag(DID stpid, const QList<DID>& chkIds);

int dml__act_chklist_list(DID stpid, QStringList* names);
/// *chkId is -1 when there is none.
int dml__act_chklist_exists(const QString& name, DID stpid, bool* exists, DID* chkId);
/// A name for a temporary checklist that the step does not have yet.
int dml__act_generate_temporary_acm_name(DID stpid, QString* name);
/// Makes an empty checklist, and fails when the name is taken. A temporary one is never saved with the job.
int dml__act_chklist_create(const QString& name, DID stpid, bool temporary, DID* chkId);
/// Copies the actions with their models and parameters, but no results and no tags.
int dml__act_chklist_copy(DID fromId, DID toId);
/// Frees the results of one action, or of all. The tags wait for the next run.
int dml__act_chklist_res_free(DID chkId, bool allActions, int actionIndex);
/// Drops the actions' own parameter values that their models, as they are now, do not accept; or else all of them.
/// An action whose model cannot be read stays as it is.
int dml__act_reread_chklist_erfs(DID chkId, bool dropAllValues);

// A checklist's actions, indexed from 0

struct dml_action_struc {
    QString name;
    QString title; ///< in English: see qor__nls_nlst_lumeq
    QStringList erfs;
    int cur_erf = -1;
};

/// The actions that the host offers.
int dml__act_get_ext_actions(QList<dml_action_struc>* actions);
/// The folder of the rule models that the host offers with an action; with an empty name, that of all actions.
int dml__act_get_models_folder(const QString& actionName, QString* folder);
int dml__ovx_get_actions(DID stpid, const QString& checklist, QList<dml_action_struc>* actions);
int dml__act_get_info(DID chkId, int* count);
int dml__act_get_one(DID chkId, int actionIndex, dml_action_struc* action);
/// The title, which tells the actions of a checklist that the host computes apart.
int dml__act_get_uid(DID chkId, int actionIndex, QString* uid);
/// The record of an offered action with its first model, to be added or put in another's place.
int dml__act_create(const QString& name, dml_action_struc* action);
int dml__act_add(DID chkId, const dml_action_struc& action);
int dml__act_replace_action(DID chkId, int actionIndex, const dml_action_struc& action);
int dml__act_delete(DID chkId, int actionIndex);
/// The action ends up at `to`, or last for a negative one.
int dml__act_reorder_actions(DID chkId, int from, int to);
/// Chooses a model. The action keeps those of its own parameter values that the model accepts.
int dml__act_upd_act_erf(DID chkId, int actionIndex, const QString& erfName);
/// Imports a model file, which is kept with the checklist from then on, and chooses it.
int dml__act_chklist_reread_erf(DID chkId, int actionIndex, const QString& folder, const QString& fileName);

/// The longest parameter text that the host takes, in bytes.
constexpr int DML_MAX_PARAMS_LENGTH = 999;

/// Sets all or none of "((name=value)(name=value)...)". Lengths are numbers in the given units.
int dml__act_upd_act_params(DID chkId, int actionIndex, const QString& text, qor_units_enum units);
int dml__act_get_param(DID chkId, int actionIndex, const QString& name, qor_units_enum units, QString* value,
                       bool* found);

// Nets

enum dml_netlist_enum { DML_NETLIST_CAD = 0, DML_NETLIST_CURRENT = 3 };

/// The display state of one layer.
struct lyr_disp_info_struc {
    DID lyrid = -1;
    int colour = 0; ///< host colour number
    int flag = 0;   ///< among a net's layers: the net has features of its own there
};

/// A feature of a layer or, without a layer, a surface.
struct dml_feature_struc {
    DID lyrid = -1;
    int index = -1;
    QList<QPolygon> surface = {};
};

/// Top, bottom, through hole, inner and tool. A side mask has a bit for each, in this order.
constexpr int DML_NET_SIDE_COUNT = 5;

struct dml_net_point_struc {
    dml_feature_struc feature; ///< its pad or hole
    int side = 0;
};

struct dml_net_shapes_struc {
    QList<lyr_disp_info_struc> layers;
    QList<dml_feature_struc> shapes;
};

// A net's index counts from 0 and its number from 1. The type is a dml_netlist_enum.

/// Fails for a step without that netlist.
int dml__net_key2netid(DID stpid, int type, DID* netlistId);
int dml__net_get_name(DID netlistId, int index, QString* name);
/// A name that no net has is no failure, and leaves *index as it is.
int dml__net_name2num(DID netlistId, int* index, const QString& name);
/// The layers on which the net has features, and the copper layers that its holes only pass through.
int dml__net_get_layers_in_net(DID stpid, int type, int number, QList<lyr_disp_info_struc>* layers);
int dml__net_all_points_shapes_buried(DID stpid, int type, int index, dml_net_shapes_struc* shapes,
                                      QList<dml_net_point_struc>* points);
/// Gives the step's netlist checklist a result for each CAD net. As that can be done again at any time, it does not
/// count as an unsaved change.
int dml__short_broken_create_all_cad_nets_checklist(DID stpid, DID* chkId);

int dml__f_is_selected(DID lyrid, int index, bool* selected);
/// Empty for a step without profile.
int dml__stp_prf2cont(DID stpid, QList<QPolygon>* contour);
// These two change only an editor's net layers.
int dml__fglobal_delete(DID lyrid);
int dml__fglobal_copy(DID fromLyrid, DID toLyrid);
