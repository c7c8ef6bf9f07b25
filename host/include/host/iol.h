#pragma once

// Reading and writing what a job holds. Functions return a status.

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

/// Makes a step's report entity through the create and read callbacks. When the read callback changes the report,
/// it has rejected the file, and a copy of that file is kept beside it.
int iol__pholan_read(DID stpid, int type, const QString& name, DID* id);
/// Writes the report's file through the write callback. A previous file that differs becomes the backup.
int iol__pholan_write_dzr(DID dzrId);
/// Keeps a copy of the report as it is now beside its file.
int iol__pholan_keep_dzr(DID dzrId);
/// Whether the step's last save may have written only one of its report and the tags of its results.
int iol__pholan_save_was_cut_short(DID stpid, bool* cutShort);

// The HTML report

/// A text as it stands in the intermediate file: HTML that shows the text, without a tab or a line break.
QString iol__html_text(const QString& text);
/// The picture files at the head of the next report. Ours is the installation's when its path is empty.
int iol__html_set_report_headings(const QString& logoPath, const QString& customerLogoPath);
/// Makes "report.html" in dir, with every picture inside it.
int iol__html_create_report(const QString& intermediatePath, const QString& dir);
