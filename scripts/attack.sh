#!/usr/bin/env bash
# Attacks every file that a user's operations read or write. Each operation is traced to find the paths that it
# opens, creates, renames, links, truncates or deletes in the job, the report folder and the home folder. It is then run
# again with each of those paths replaced in turn by something hostile, and with a kill at each rename, link, unlink
# and close of a written file, after which it runs once more. Every run must end in time and within its memory, leave
# the files outside the three folders alone, keep the user's saved work, and either succeed with whole files or refuse
# with a message that names the path and the cause.
#
# Usage: attack.sh [PRESET]    (release by default; the build must be there)
#   ATTACK_JOBS        runs side by side (the number of processors by default)
#   ATTACK_OPERATIONS  the operations to attack, separated by spaces (all by default)
#   ATTACK_KEEP        a folder in which to keep the runs, for a look afterwards
#
# Prints one row a run (operation, path, variant, result) and the line
# "attack: P paths of O operations, R runs, F failed", and fails when F > 0.
set -euo pipefail
cd "$(dirname "$0")/.."

preset=${ATTACK_PRESET:-${1:-release}}
bin=$PWD/build/$preset/bin
seconds=20                  # for one run; a usual one takes about one
memory=$((1024 * 1024 * 1024)) # of address space; a usual run needs less than half
step=rev_a                  # the sample's first step, which the operations open

# The user's saved work: each path with its backup's, if it has one. After a run each must hold, under one of the two
# names, what it held before; or, after a success, what a clean run leaves (or, for content that differs from save
# to save, a whole file where a clean run leaves one).
saved_work=(
    "job/steps/$step/ovx_report.xml job/steps/$step/ovx_report.xml.bak"
    "report/report.html"
    "home/library/checklists/outer_layers"
    "home/library/checklists/renamed"
    "home/user/aaOvx.xmlz home/user/aaOvx.xmlz.bak"
    "home/design_centers/north/aaOvx.xmlz home/design_centers/north/aaOvx.xmlz.bak"
    "home/share/ovxCannedMessages.xml"
    "home/user/ovxSettings.ini"
)

# What each variant's refusal must say besides the path (case is ignored). What is not a folder may stand where one
# is needed.
declare -A causes=(
    [pipe]='pipe|not a regular file|not a folder|no folder|not a directory'
    [zero]='link|not a regular file|not a folder|no folder|not a directory'
    [symlink]='link|not a folder|no folder|not a directory'
    [hardlink]='link|other name|not a folder|not a directory|damaged|invalid|cut short' # read, it is another's
    [folder]='folder|directory|not a regular file'
    [full-folder]='folder|directory|not a regular file'
    [damaged]='damaged|invalid|cannot parse|parse error|line [0-9]|not well-formed|cut short'
    [large]='too large|too big|larger than'
)
# Where the file that tells whose a report is cannot be read, the folder holds a report of an unknown job and step.
unknown_source='report of an unknown job'
path_variants=(pipe zero symlink hardlink folder full-folder)
read_variants=(damaged large) # only for a regular file that the operation reads
syscalls=open,openat,creat,rename,renameat,renameat2,link,linkat,symlink,symlinkat,unlink,unlinkat,truncate,ftruncate
syscalls+=,mkdir,mkdirat,rmdir,close

operation_command() { # OPERATION RUN_FOLDER
    local run=$2
    case $1 in
    report) echo "$bin/ovexium $run/job --report $run/report" ;;
    report-replace) echo "$bin/ovexium $run/job --report $run/report --replace" ;;
    report-parameters) echo "$bin/ovexium $run/job --report $run/report --parameters $run/home/report.ini" ;;
    *) echo "$bin/ovx-attack-driver $1 $run/job $run/report" ;;
    esac
}
all_operations="report report-replace report-parameters save generate reset customize-user customize-dc checklist-save
    checklist-rename checklist-delete canned-add canned-edit canned-delete quit"

# Runs a command in a run folder's surroundings, within the limits. Answers its status; its output goes to FILE.
run_limited() { # RUN_FOLDER OUTPUT_FILE COMMAND...
    local run=$1 output=$2
    shift 2
    # The shell's own word on a crash or a kill goes with the output.
    { (cd "$run" && env OVX_HOME="$run/home" HOME="$run/tmp" XDG_RUNTIME_DIR="$run/tmp" TMPDIR="$run/tmp" LC_ALL=C.UTF-8 \
        timeout -k 2 "$seconds" prlimit --as="$memory" -- "$@" >"$output" 2>&1 </dev/null); } 2>>"$output" && return 0 || return $?
}

# Each run has a copy of its own. It is the same job in another place, so what named the base's folders names the
# copy's.
copy_base() { # RUN_FOLDER
    rm -rf "$1"
    cp -a "$work/base" "$1"
    sed -i "s|$work/base/|$1/|g" "$1/report/ovx_report_source.json" "$1/home/user/ovxSettings.ini"
}

# One line per saved path: DIGEST PATH, relative to the run folder.
digests() { # RUN_FOLDER
    local paths=() entry path
    for entry in "${saved_work[@]}"; do
        for path in $entry; do paths+=("$1/$path"); done
    done
    "$bin/ovx-attack-driver" digest "${paths[@]}" 2>/dev/null | sed "s| $1/| |"
}

# Lists the paths of a trace below the run folder, one a line: FLAGS PATH, FLAGS of r (read as a file), w (written,
# created, renamed, linked, truncated or removed), d (opened as a folder). Then the kill points: kill SYSCALL N, the
# Nth call of SYSCALL by the main thread concerning a path below the run folder (for close, a file it wrote).
parse_trace() { # TRACE RUN_FOLDER
    awk -v run="$2/" '
        function under(path) { return index(path, run) == 1 && length(path) > length(run) }
        function note(path, flag) {
            if (!under(path)) return
            path = substr(path, length(run) + 1)
            sub(/\/+$/, "", path)
            if (path !~ /^(job|home|report)\//) return
            if (index(flags[path], flag) == 0) flags[path] = flags[path] flag
        }
        # The paths that the call names, each as the folder of the descriptor before it and the name.
        function paths(args, found,   n, folder, token, name) {
            n = 0; folder = ""
            while (match(args, /<[^>]*>|"([^"\\]|\\.)*"/)) {
                token = substr(args, RSTART, RLENGTH); args = substr(args, RSTART + RLENGTH)
                if (substr(token, 1, 1) == "<") { folder = substr(token, 2, length(token) - 2); continue }
                name = substr(token, 2, length(token) - 2)
                found[++n] = substr(name, 1, 1) == "/" ? name : folder "/" name
                folder = ""
            }
            return n
        }
        NR == 1 { main = $1 }
        {
            if (!match($0, /^[0-9]+ +[a-z0-9_]+\(/)) next
            call = $0; sub(/^[0-9]+ +/, "", call)
            name = call; sub(/\(.*/, "", name)
            if ($1 == main) count[name]++
            args = substr(call, length(name) + 2)
            if (name == "close" || name == "ftruncate") {
                if (!match(args, /^[0-9]+<[^>]*>/)) next
                path = substr(args, 1, RLENGTH); sub(/^[0-9]+</, "", path); sub(/>$/, "", path)
                if (name == "ftruncate") note(path, "w")
                else if ($1 == main && written[path] && under(path)) print "kill", name, count[name]
                next
            }
            n = paths(args, found)
            for (i = 1; i <= n; ++i) {
                path = found[i]
                if (name ~ /^(open|openat|creat)$/) {
                    if (args ~ /O_DIRECTORY/) note(path, "d")
                    else if (args ~ /O_WRONLY|O_RDWR|O_CREAT|O_TRUNC/ || name == "creat") { note(path, "w"); written[path] = 1 }
                    if (args ~ /O_RDWR/ || (args !~ /O_WRONLY|O_DIRECTORY/ && name != "creat")) note(path, "r")
                } else {
                    note(path, "w")
                }
            }
            if (name ~ /^(rename|renameat|renameat2|link|linkat|unlink|unlinkat)$/ && $1 == main)
                for (i = 1; i <= n; ++i) if (under(found[i])) { print "kill", name, count[name]; break }
        }
        END { for (path in flags) print flags[path], path }
    ' "$1" | sort -u
}

# Puts the variant in the place of the path. Its folder is made if missing.
plant() { # RUN_FOLDER PATH VARIANT
    local run=$1 target=$1/$2 variant=$3
    mkdir -p "$(dirname "$target")"
    case $variant in
    damaged)
        # Half of it, and then what no reader expects.
        local size
        size=$(stat -c %s "$target")
        truncate -s $((size / 2)) "$target"
        printf '\x00<\xff]]>&bad;' >>"$target"
        return ;;
    large)
        truncate -s 1G "$target"
        return ;;
    esac
    rm -rf "$target"
    case $variant in
    pipe) mkfifo "$target" ;;
    zero) ln -s /dev/zero "$target" ;;
    symlink) ln -s "$run/outside/target" "$target" ;;
    hardlink) ln "$run/outside/hard" "$target" ;;
    folder) mkdir "$target" ;;
    full-folder) mkdir "$target" && echo "a user's file" >"$target/kept" ;;
    esac
}

# The names, kinds, sizes and contents. Not the number of links: a name given up in the run's folders lowers it.
outside_state() { # RUN_FOLDER
    (cd "$1/outside" && find . -printf '%p %y %s\n' | sort && find . -type f -exec sha1sum {} + | sort)
}

# Whether a digest is that of something whole: a file that reads, or a folder.
whole() { [[ $1 =~ ^(folder:)?[0-9a-f]{40}$ ]]; }

# Checks the saved work of a run against the base's and the clean run's, leaving out what the plant replaced.
# Prints the problems, if any.
check_saved_work() { # OPERATION RUN_FOLDER PLANTED_PATH SUCCEEDED
    local operation=$1 run=$2 planted=$3 succeeded=$4 entry own backup base clean now_own now_backup
    declare -A now before
    while read -r digest path; do before[$path]=$digest; done <"$run.before"
    while read -r digest path; do now[$path]=$digest; done < <(digests "$run")
    for entry in "${saved_work[@]}"; do
        read -r own backup <<<"$entry"
        if [[ -n $planted && ($own == "$planted" || $own == "$planted"/* || $planted == "$own"/*) ]]; then
            continue
        fi
        base=${before[$own]:-missing}
        clean=${clean_digest[$operation $own]}
        now_own=${now[$own]:-missing}
        now_backup=${backup:+${now[$backup]:-missing}}
        [[ $base == "$now_own" || ($base != absent && $base == "$now_backup") ]] && continue
        # An operation may be done and still warn of something else, such as an area file that cannot be read: what
        # a clean run leaves is no loss either way.
        [[ $now_own == "$clean" ]] && continue
        if ((succeeded)) && whole "$now_own" && whole "$clean"; then
            continue
        fi
        echo "lost $own (now $now_own${backup:+, backup $now_backup})"
    done
}

# A refusal must name the path (or the folder that holds it; or the path within the job, as the job's files name
# it) and the cause.
check_refusal() { # RUN_FOLDER OUTPUT_FILE PLANTED_PATH VARIANT
    local told path=$1/$3 folder
    folder=$(dirname "$path")
    told=$(grep -v '^This plugin does not support\|^QStandardPaths' "$2" | tr '\n' ' ')
    if ! grep -qF -e "$path" -e "$folder " -e "$folder:" -e "$folder." -e "\"${3#*/}\"" <<<"$told"; then
        echo "refused without naming $3: ${told:0:300}"
    elif ! grep -qiE -e "${causes[$4]}" -e "$unknown_source" <<<"$told"; then
        echo "refused without the cause: ${told:0:300}"
    fi
}

# One run of the attack. Prints its row: OPERATION PATH VARIANT RESULT [DETAIL].
attack_once() { # OPERATION PATH VARIANT   (PATH - for a kill, VARIANT kill:SYSCALL:N)
    local operation=$1 path=$2 variant=$3 run problems=() status=0 command
    run=$(mktemp -d "$work/runs/XXXXXX")
    copy_base "$run"
    digests "$run" >"$run.before"
    [[ $path != - ]] && plant "$run" "$path" "$variant"
    local before
    before=$(outside_state "$run")
    read -ra command <<<"$(operation_command "$operation" "$run")"

    if [[ $variant == kill:* ]]; then
        local syscall=${variant#kill:} when
        when=${syscall#*:}
        syscall=${syscall%%:*}
        run_limited "$run" "$run/killed.out" strace -f -qq -o /dev/null -e trace="$syscall" \
            -e inject="$syscall:signal=KILL:when=$when" -- "${command[@]}" || status=$?
        ((status == 124)) && problems+=("the killed run did not end within ${seconds}s")
        mapfile -t -O "${#problems[@]}" problems < <(check_saved_work "$operation" "$run" "" 1 | sed 's/^/after the kill: /')
        status=0
    fi
    run_limited "$run" "$run/out" "${command[@]}" || status=$?
    case $status in
    0) ;;
    124) problems+=("did not end within ${seconds}s") ;;
    1) [[ $path != - ]] && mapfile -t -O "${#problems[@]}" problems < <(check_refusal "$run" "$run/out" "$path" "$variant")
       [[ $path == - ]] && problems+=("refused after a kill: $(grep -v '^This plugin' "$run/out" | tr '\n' ' ' | cut -c1-300)") ;;
    *) problems+=("ended with status $status (a crash, or out of memory): $(tail -c 300 "$run/out" | tr '\n' ' ')") ;;
    esac
    [[ $(outside_state "$run") == "$before" ]] || problems+=("changed a file outside the job, report and home folders")
    mapfile -t -O "${#problems[@]}" problems < <(check_saved_work "$operation" "$run" "${path#-}" $((status == 0)))

    local result=ok
    ((status == 1)) && result=refused
    ((${#problems[@]} == 0)) || result="FAILED: $(printf '%s; ' "${problems[@]}")"
    printf '%s\t%s\t%s\t%s\n' "$operation" "$path" "$variant" "$result"
    if [[ -n ${ATTACK_KEEP:-} && $result == FAILED* ]]; then
        mkdir -p "$ATTACK_KEEP" && mv "$run" "$ATTACK_KEEP/$operation.${path//\//_}.$variant" 2>/dev/null || rm -rf "$run"
    else
        rm -rf "$run"
    fi
    rm -f "$run.before"
}

# The job, the home and the report folder as a user has them after some work, and what lies outside them.
make_base() {
    local base=$work/base
    mkdir -p "$base/home" "$base/report" "$base/tmp" "$base/outside"
    chmod 700 "$base/tmp"
    "$bin/ovx-sample" "$base/job" >/dev/null
    printf 'design_center = north\n' >"$base/home/host.cfg"
    printf '[Report]\ntitle=Nightly\n' >"$base/home/report.ini"
    echo "outside, linked to by a symbolic link" >"$base/outside/target"
    echo "outside, linked to by a hard link" >"$base/outside/hard"
    if ! run_limited "$base" "$work/prepare.out" "$bin/ovx-attack-driver" prepare "$base/job" "$base/report"; then
        cat "$work/prepare.out" >&2
        echo "attack: the saved work could not be prepared" >&2
        exit 1
    fi
    rm -f "$base/home/log/ovexium.log"
    declare -gA clean_digest
}

# Traces an operation twice. A path that only one of them names is one that no attacker can know beforehand.
trace_operation() { # OPERATION
    local operation=$1 first second command
    for round in 1 2; do
        local run=$work/trace/$operation.$round
        copy_base "$run"
        read -ra command <<<"$(operation_command "$operation" "$run")"
        run_limited "$run" "$run.out" strace -f -qq -y -s 4096 -o "$run.trace" -e trace="$syscalls" -- "${command[@]}" || {
            echo "attack: $operation fails untouched:" >&2
            cat "$run.out" >&2
            return 1
        }
        parse_trace "$run.trace" "$run" >"$work/trace/$operation.$round.paths"
        if ((round == 1)); then
            while read -r digest path; do clean_digest["$operation $path"]=$digest; done < <(digests "$run")
        fi
    done
    comm -12 "$work/trace/$operation.1.paths" "$work/trace/$operation.2.paths" | grep -v '^kill' >"$work/trace/$operation.paths"
    grep '^kill' "$work/trace/$operation.1.paths" >"$work/trace/$operation.kills" || true
}

# The runs of an operation, one a line: OPERATION PATH VARIANT. A path that is opened only as a folder, or that is a
# folder already, is not replaced by a folder: that is the same folder with other content, such as a step's checklists
# folder without checklists, which a step may well have. A hard link is a threat only where the operation writes: to a reader it is a file of the user's with
# other content, as a damaged one is. A path that is only read, and read by an operation of the same program before, is not attacked again:
# the same code reads it while the job opens.
declare -A attacked_reads
list_runs() { # OPERATION
    local operation=$1 flags path variant program
    program=$(operation_command "$operation" /)
    program=${program%% *}
    while read -r flags path; do
        if [[ $flags != *w* ]]; then
            [[ ${attacked_reads[$program $path]:-} ]] && continue
            attacked_reads[$program $path]=1
        fi
        for variant in "${path_variants[@]}"; do
            [[ ($flags == d || (-d $work/base/$path && ! -L $work/base/$path)) && $variant == *folder ]] && continue
            [[ $flags != *w* && $variant == hardlink ]] && continue
            echo "$operation $path $variant"
        done
        if [[ $flags == *r* && -f $work/base/$path && ! -L $work/base/$path ]]; then
            for variant in "${read_variants[@]}"; do echo "$operation $path $variant"; done
        fi
    done <"$work/trace/$operation.paths"
    while read -r _ syscall when; do echo "$operation - kill:$syscall:$when"; done <"$work/trace/$operation.kills"
}

if [[ ${ATTACK_RUN:-} ]]; then
    # One run, in a process of its own, for xargs.
    work=$ATTACK_WORK
    eval "$(cat "$work/digests")"
    # Within a list, a failing command does not end the run: the row is printed whatever happens.
    attack_once "$@" || true
    exit 0
fi

for tool in strace prlimit timeout mkfifo; do
    command -v "$tool" >/dev/null || { echo "attack: $tool is missing (see scripts/packages.txt)" >&2; exit 1; }
done
[[ -x $bin/ovx-attack-driver ]] || { echo "attack: build first: $bin/ovx-attack-driver is missing" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runs" "$work/trace"
started=$SECONDS

make_base
operations=${ATTACK_OPERATIONS:-$all_operations}
for operation in $operations; do
    trace_operation "$operation"
    list_runs "$operation" >>"$work/runs.txt"
done
declare -p clean_digest >"$work/digests"

ATTACK_RUN=1 ATTACK_WORK=$work ATTACK_PRESET=$preset xargs -P "${ATTACK_JOBS:-$(nproc)}" -L 1 "$0" \
    <"$work/runs.txt" >"$work/rows.txt" || true

sort "$work/rows.txt" | awk -F '\t' 'BEGIN { printf "%-18s %-62s %-18s %s\n", "operation", "path", "variant", "result" }
    { printf "%-18s %-62s %-18s %s\n", $1, $2, $3, $4 }'
paths=$(cat "$work"/trace/*.paths | awk '{print $2}' | sort -u | wc -l)
count=$(wc -l <"$work/runs.txt")
rows=$(wc -l <"$work/rows.txt")
failed=$(grep -c $'\tFAILED' "$work/rows.txt" || true)
failed=$((failed + count - rows)) # a run that printed no row failed too
echo
for operation in $operations; do
    printf '%s: %d paths, %d runs\n' "$operation" "$(wc -l <"$work/trace/$operation.paths")" \
        "$(grep -c "^$operation"$'\t' "$work/rows.txt" || true)"
done
echo "attack: $paths paths of $(wc -w <<<"$operations") operations, $count runs, $failed failed ($((SECONDS - started))s)"
((failed == 0))
