#!/usr/bin/env bash
# One task of a Slurm job array running a sweep's job list: task N runs line
# N of DIR/jobs.txt, the same job bench/sweep.sh gives GNU parallel, and
# writes its CSV and messages into DIR/output/. DIR must be on a file system
# that the nodes share.
#
#   bench/sweep.sh --plan --out DIR --seeds 1-10 mutation-rate=0.01,0.05
#   sbatch --array=1-$(wc -l <DIR/jobs.txt) bench/sweep.slurm DIR /path/to/velmora-headless
#   bench/sweep.sh --summarize --out DIR --last 10
#
# Outside Slurm, SLURM_ARRAY_TASK_ID=N bash bench/sweep.slurm DIR HEADLESS runs task N here.
# A task whose run has finished keeps it; a failed run leaves only its .err.
#SBATCH --job-name=velmora-sweep
#SBATCH --cpus-per-task=1
#SBATCH --time=04:00:00
#SBATCH --output=velmora-sweep-%A_%a.log
set -euo pipefail

# sweep_task DIR HEADLESS N
sweep_task() {
    local dir="$1" headless="$2" index="$3" config="" seed="" generations="" file status
    [[ "$index" =~ ^[1-9][0-9]*$ ]] || { echo "sweep.slurm: task '$index' is not a line number" >&2; return 2; }
    read -r config seed generations < <(sed -n "${index}p" "$dir/jobs.txt") || true
    [ -n "$generations" ] || { echo "sweep.slurm: $dir/jobs.txt has no line $index" >&2; return 2; }
    file="$dir/output/$(sweep_run_name "$config" "$seed")"
    # A finished run is renamed into place only once whole, so it is kept
    # rather than run again.
    if [ -e "$file" ]; then
        echo "sweep.slurm: $file has finished already; kept as it is"
        return 0
    fi
    mkdir -p "$dir/output"
    # Written under temporary names, so that a task cut short leaves no file
    # that looks like a finished run.
    status=0
    sweep_job "$headless" "$config" "$seed" "$generations" >"$file.part" 2>"$file.err.part" || status=$?
    mv "$file.err.part" "$file.err"
    if [ "$status" -ne 0 ]; then
        rm -f "$file.part"
        echo "sweep.slurm: the run of line $index failed with status $status; see $file.err" >&2
        return "$status"
    fi
    mv "$file.part" "$file"
}

if [ $# -ne 2 ]; then
    echo "usage: sbatch --array=1-N bench/sweep.slurm DIR VELMORA_HEADLESS" >&2
    exit 2
fi
[ -r "$1/jobs.txt" ] && [ -r "$1/sweep-job.bash" ] || { echo "sweep.slurm: $1 holds no planned sweep (bench/sweep.sh --plan)" >&2; exit 2; }
# Checked before any file is touched, so that a wrong path costs no run's files.
"$2" --check >/dev/null 2>&1 || { echo "sweep.slurm: cannot run velmora-headless at '$2'" >&2; exit 2; }
source "$1/sweep-job.bash"
sweep_task "$1" "$2" "${SLURM_ARRAY_TASK_ID:?run through sbatch --array, or set SLURM_ARRAY_TASK_ID}"
