#pragma once

// The host's board-data I/O library. Functions return a status.

#include "host/dml.h"

/// Where an entity is kept on disk: a checklist's folder or a report's file.
int iol__pholan_id2path(DID id, QString* path);

// Checklists

// The step report

int iol__pholan_set_dzr_read_cb(int (*callback)(DID dzrId, const char* path, DID stpid));
int iol__pholan_set_dzr_write_cb(int (*callback)(DID dzrId, const char* path));
