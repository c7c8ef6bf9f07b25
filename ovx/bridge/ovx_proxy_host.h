#pragma once

// Requests to the host that need no window. Each returns a status.

#include "host/dml.h"

/// The host saves a job; the page is that of the step's editor.
using save_job_cb = int (*)(int edt_page_num, int job_id);
/// The host shows its log over a page.
using show_log_cb = int (*)(int parent_page_num, int);

/// Keeps the two callbacks that the host gave at initialisation. Either may be null.
void ovx__proxy_set_host_callbacks(save_job_cb saveJob, show_log_cb showLog);

int ovx__proxy_save_job(DID job_id, int edt_num);
int ovx__proxy_show_log(int parent_page_num);
/// Mil or micron, as the user has chosen for that step.
int ovx__proxy_get_units(DID stpid, qor_units_enum* units);
/// Whether the editor draws each layer over those below it, or lets them shine through.
int ovx__proxy_set_opaque_mode(int edt_num, bool opaque);
int ovx__proxy_show_help(const QString& topic);
int ovx__proxy_show_about();

/// Runs a checklist of the editor's step. nact is "a" or empty for all actions, else one action's number from 1.
int ovx__proxy_run_checklist(int edt_num, const QString& chklist, int area, const QString& nact);
int ovx__proxy_get_chk_res_status(DID chkId, QList<int>* statuses);
/// What went wrong in each action of the last run that did not complete.
int ovx__proxy_get_chk_res_failures(DID chkId, QStringList* reasons);
