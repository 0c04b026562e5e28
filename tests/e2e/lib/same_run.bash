# The runs of tests/same_run, which every system must compute alike: for
# each configuration of runs.txt, the CSV without its timing columns and the
# population saved at the end; roulette.pop gone on for 3 generations gives
# the rows of an uninterrupted 9-generation run; earlier.pop, saved by the
# build before the program had its own math, still loads and goes on to the
# rows that build computed uninterrupted.
# The caller defines same_run_program (runs the program with the given
# arguments, the CSV on standard output) and same_run_path (a file's path as
# the program takes it), and reads the verdict from check_same_runs.
# The expected files were written by the Linux velmora-headless with these
# options; a deliberate change of what a run computes writes them anew.

same_run_rows() {
    tr -d '\r' | cut -d, -f1-6
}

# check_same_runs WORK_FOLDER WHAT: prints nothing and returns 0 when all
# agree, else one line per difference and 1.
check_same_runs() {
    local work="$1" what="$2" expected=tests/same_run name options status=0
    while IFS='|' read -r name options; do
        # shellcheck disable=SC2086
        if ! same_run_program $options --save "$(same_run_path "$work/$name.pop")" \
                2>"$work/$name.err" | same_run_rows >"$work/$name.csv"; then
            echo "$what: the run $name failed: $(tr -d '\r' <"$work/$name.err" | tail -n 2)"
            status=1
            continue
        fi
        cmp -s "$work/$name.csv" "$expected/$name.csv" \
            || { echo "$what: $name gave other rows: $(tr '\n' ' ' <"$work/$name.csv")"; status=1; }
        cmp -s "$work/$name.pop" "$expected/$name.pop" || { echo "$what: $name saved another population"; status=1; }
    done <"$expected/runs.txt"

    local from
    for from in roulette earlier; do
        same_run_program --load "$(same_run_path "$expected/$from.pop")" --generations 3 2>"$work/$from.err" \
            | same_run_rows >"$work/$from-continued.csv"
        cmp -s "$work/$from-continued.csv" "$expected/$from-continued.csv" \
            || { echo "$what: $from.pop went on to other rows: $(tr '\n' ' ' <"$work/$from-continued.csv")"; status=1; }
    done
    return "$status"
}
