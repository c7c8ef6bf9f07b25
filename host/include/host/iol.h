#pragma once

// The host's board-data I/O library. Functions return a status.

#include "host/dml.h"

/// Where an entity is kept on disk: a checklist's folder or a report's file.
int iol__pholan_id2path(DID id, QString* path);

// Checklists. A folder is written in one step: after a failure it holds what it held before.

/// Reads a checklist of the library's step as it is on disk now.
int iol__pholan_read_chk(DID stpid, const QString& name, DID* chkId);
/// Stores a checklist of the library's step.
int iol__pholan_write(DID chkId);
/// Makes a new checklist of the step from the definition in any folder.
int iol__pholan_read_chk_spec(DID stpid, const QString& name, bool temporary, const QString& folder, DID* chkId);
/// Makes or replaces the folder with a checklist's definition.
int iol__pholan_write_chk_spec(DID chkId, const QString& folder);

// The step report

int iol__pholan_set_dzr_read_cb(int (*callback)(DID dzrId, const char* path, DID stpid));
int iol__pholan_set_dzr_write_cb(int (*callback)(DID dzrId, const char* path));
