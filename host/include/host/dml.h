#pragma once

// The host's data-model library: entities, checklists and nets. Functions that return an int return a status.

#include "host/qor.h"

#include <QList>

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
int dml__act_get_min_displayed_severity(int* severity);

// Nets

enum dml_netlist_enum { DML_NETLIST_CAD = 0, DML_NETLIST_CURRENT = 3 };

/// The display state of one layer.
struct lyr_disp_info_struc {
    DID lyrid = -1;
    int colour = 0; ///< host colour number
    int flag = 0;   ///< among a net's layers: the net has features of its own there
};
