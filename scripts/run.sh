#!/usr/bin/env bash
# Installs what is missing, builds and opens the sample job. Arguments go to the launcher.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

"$root/scripts/build.sh" release ovexium ovx-sample

# The sample is written once, so that its tags and report are still there the next time.
job=${OVX_HOME:-${XDG_DATA_HOME:-$HOME/.local/share}/ovexium}/jobs/sample
[[ -f $job/job.txt ]] || "$root/build/release/bin/ovx-sample" "$job"
exec "$root/build/release/bin/ovexium" "$job" "$@"
