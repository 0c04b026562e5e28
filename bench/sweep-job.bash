# The job of a sweep, shared by bench/sweep.sh (through GNU parallel, here or
# on other machines) and bench/sweep.slurm: one velmora-headless run, its CSV
# on standard output and its messages on standard error. bench/sweep.sh
# copies this file into the sweep folder, so that a cluster's nodes find it
# beside the job list.

# sweep_job HEADLESS CONFIG SEED GENERATIONS
# CONFIG is "name=value,name=value": velmora-headless options without dashes.
sweep_job() {
    local headless="$1" config="$2" seed="$3" generations="$4"
    local arguments=(--seed "$seed" --generations "$generations") pair
    local IFS=,
    for pair in $config; do
        # A sweep over seeds alone has the configuration "defaults".
        [[ "$pair" == *=* ]] || continue
        arguments+=("--${pair%%=*}" "${pair#*=}")
    done
    "$headless" "${arguments[@]}"
}

# sweep_run_name CONFIG SEED: the name of one run's files.
sweep_run_name() {
    printf '%s,seed=%s\n' "$1" "$2"
}
