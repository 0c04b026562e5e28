#!/usr/bin/env python3
"""Turns the CSV files of velmora-headless runs into the benchmark's results.

  summarize.py throughput RUNS EARLIER OUT.csv OUT.txt
                                                 steps per second at each size, now and at
                                                 the earlier commit, side by side
  summarize.py identity EARLIER OUT.txt NOW.csv THEN.csv [NOW.csv THEN.csv ...]
                                                 whether each pair of runs printed the same
                                                 CSV, the two timing columns aside
  summarize.py parallelism THROUGHPUT.csv STEPS LIMIT
                                                 seeds to run at once so that STEPS
                                                 default-size steps stay under LIMIT s
  summarize.py learning RUNS OUT.csv             best and mean fitness averaged over seeds
  summarize.py profile CALLGRIND.out STEPS TITLE OUT.txt
                                                 the top functions of a callgrind profile
  summarize.py fast-mode ROUNDS.txt PROFILES.txt fast mode's generations per second against
                                                 velmora-headless, and its time by part
                                                 (bench/fast_mode.sh)
"""
import csv
import glob
import os
import platform
import re
import statistics
import subprocess
import sys
import time

DEFAULT_SIZE = (20, 60)


def read_rows(path):
    with open(path, newline="") as handle:
        return list(csv.DictReader(handle))


def cpu_name():
    try:
        with open("/proc/cpuinfo") as handle:
            for line in handle:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return platform.processor() or "unknown processor"


def run_rate(path):
    """World steps, wall-clock seconds and processor seconds of one run: each
    generation's row gives its seconds and its steps per second, and the
    run's .time file beside it the user and system time of the whole process
    (start-up included, which the run lengths keep small)."""
    rows = read_rows(path)
    seconds = sum(float(row["seconds"]) for row in rows)
    steps = sum(float(row["seconds"]) * float(row["steps_per_second"]) for row in rows)
    with open(path[:-len(".csv")] + ".time") as handle:
        processor = sum(float(value) for value in handle.read().split()[-2:])
    return round(steps), seconds, processor


def throughput(runs, earlier, out_csv, out_txt):
    pattern = re.compile(r"throughput-(now|then)-(\d+)-(\d+)-(\d+)\.csv$")
    measured = []
    for path in sorted(glob.glob(os.path.join(runs, "throughput-*.csv"))):
        match = pattern.search(path)
        build = match.group(1)
        cars, items, round_number = (int(group) for group in match.groups()[1:])
        steps, seconds, processor = run_rate(path)
        measured.append((build, cars, items, round_number, steps, seconds, processor))
    if not measured:
        sys.exit("summarize.py: no throughput runs in " + runs)

    with open(out_csv, "w", newline="") as handle:
        writer = csv.writer(handle)
        writer.writerow(["build", "cars", "items", "round", "world_steps", "seconds", "processor_seconds",
                         "world_steps_per_second", "world_steps_per_processor_second", "car_steps_per_second"])
        for build, cars, items, round_number, steps, seconds, processor in sorted(measured):
            rate = steps / seconds
            writer.writerow([build, cars, items, round_number, steps, "%.4f" % seconds, "%.3f" % processor,
                             "%.1f" % rate, "%.1f" % (steps / processor), "%.1f" % (rate * cars)])

    def median_rate(build, size, processor_time):
        rates = [steps / (processor if processor_time else seconds)
                 for b, c, i, _, steps, seconds, processor in measured if b == build and (c, i) == size]
        return statistics.median(rates) if rates else None

    sizes = sorted({(cars, items) for _, cars, items, *_ in measured})
    rounds = max(row[3] for row in measured)
    lines = [
        "velmora-headless throughput, Release builds run side by side, median of %d rounds" % rounds,
        "%s, %s, %d cores, %s" % (time.strftime("%Y-%m-%d"), cpu_name(), os.cpu_count(), platform.machine()),
        "A world step moves every car once; a car step is one car moved once. Wall-clock rates",
        "vary with the load of other programs on the machine; rates per second of processor time",
        "(user and system time of the process) far less.",
    ]
    for processor_time, title in ((False, "per second of wall-clock time"), (True, "per second of processor time")):
        base_now = median_rate("now", DEFAULT_SIZE, processor_time)
        lines += [
            "",
            "World steps " + title,
            "%6s %6s %14s %14s %9s %14s %16s" % ("cars", "items", "%s" % earlier, "now", "speed-up",
                                                 "now car steps", "cost per car step"),
        ]
        for size in sizes:
            cars, items = size
            now = median_rate("now", size, processor_time)
            then = median_rate("then", size, processor_time)
            lines.append("%6d %6d %14s %14.1f %9s %14.1f %16.2f" % (
                cars, items, "%.1f" % then if then else "-", now, "%.2fx" % (now / then) if then else "-",
                now * cars, (base_now * DEFAULT_SIZE[0]) / (now * cars)))
    lines.append("")
    lines.append("Cost per car step: its time relative to that at the default size of %d cars and %d items."
                 % DEFAULT_SIZE)
    with open(out_txt, "w") as handle:
        handle.write("\n".join(lines) + "\n")


def without_timing(path):
    with open(path, newline="") as handle:
        return [row[:-2] for row in csv.reader(handle)]


def identity(earlier, out_txt, *paths):
    lines = ["Same seed and options, this tree against %s: the CSV without its two timing columns." % earlier, ""]
    for now_path, then_path in zip(paths[0::2], paths[1::2]):
        now_rows, then_rows = without_timing(now_path), without_timing(then_path)
        verdict = "identical" if now_rows == then_rows else "DIFFERENT"
        name = os.path.basename(now_path)[len("identity-"):-len("-now.csv")].replace("-", " ")
        lines.append("%-28s %3d generations  %s" % (name, len(now_rows) - 1, verdict))
    with open(out_txt, "w") as handle:
        handle.write("\n".join(lines) + "\n")


def parallelism(throughput_csv, steps, limit_seconds):
    rates = [float(row["world_steps_per_second"]) for row in read_rows(throughput_csv)
             if row["build"] == "now" and (int(row["cars"]), int(row["items"])) == DEFAULT_SIZE]
    expected = float(steps) / statistics.median(rates)
    print(2 if expected > float(limit_seconds) else 1)


def learning(runs, out_csv):
    paths = sorted(glob.glob(os.path.join(runs, "learning-seed*.csv")))
    if not paths:
        sys.exit("summarize.py: no learning runs in " + runs)
    seeds = [read_rows(path) for path in paths]
    generations = min(len(rows) for rows in seeds)
    with open(out_csv, "w", newline="") as handle:
        writer = csv.writer(handle)
        writer.writerow(["generation", "best", "mean", "best_lowest", "best_highest", "seeds"])
        for index in range(generations):
            best = [float(rows[index]["best"]) for rows in seeds]
            mean = [float(rows[index]["mean"]) for rows in seeds]
            writer.writerow([index + 1, "%.4f" % statistics.fmean(best), "%.4f" % statistics.fmean(mean),
                             "%g" % min(best), "%g" % max(best), len(seeds)])


ANNOTATED_LINE = re.compile(r"^\s*([\d,]+)\s+\(\s*([\d.]+)%\)\s+([^:]*):(.*?)(?:\s+\[(.*)\])?$")
SCAFFOLDING = ("(below main)", "__libc_start_main", "__libc_start_call_main", "0x", "main")


def annotated_functions(callgrind_out, inclusive):
    """Instruction counts per function. Inlined code shows up under the headers
    it came from, so entries are merged by function name: the largest count
    for inclusive costs (the entries overlap), the sum for self costs."""
    output = subprocess.run(["callgrind_annotate", "--inclusive=" + ("yes" if inclusive else "no"),
                             "--threshold=100", "--auto=no", callgrind_out],
                            check=True, capture_output=True, text=True).stdout
    costs = {}
    libraries = {}
    for line in output.splitlines():
        match = ANNOTATED_LINE.match(line)
        if not match or "PROGRAM TOTALS" in line:
            continue
        count = int(match.group(1).replace(",", ""))
        function = match.group(4).strip()
        if function.startswith(SCAFFOLDING):
            continue
        name = function.split("(", 1)[0].rstrip()
        library = os.path.basename(match.group(5) or "")
        if library.startswith("lib"):
            libraries[name] = library.split(".so")[0]
        costs[name] = max(costs.get(name, 0), count) if inclusive else costs.get(name, 0) + count
    return {name + ("  [" + libraries[name] + "]" if name in libraries else ""): cost
            for name, cost in costs.items()}


def program_total(callgrind_out):
    output = subprocess.run(["callgrind_annotate", callgrind_out], check=True, capture_output=True,
                            text=True).stdout
    for line in output.splitlines():
        if "PROGRAM TOTALS" in line:
            return int(line.split()[0].replace(",", ""))
    sys.exit("summarize.py: no program total in " + callgrind_out)


def profile(callgrind_out, steps, title, out_txt):
    total = program_total(callgrind_out)
    inclusive = annotated_functions(callgrind_out, True)
    exclusive = annotated_functions(callgrind_out, False)
    loop = inclusive.get("modules::HeadlessRunner::run", total)

    def table(costs, count):
        rows = sorted(costs.items(), key=lambda item: -item[1])[:count]
        return ["%8.2f%% %15s  %s" % (100.0 * cost / total, "{:,}".format(cost), name) for name, cost in rows]

    lines = [
        title,
        "Instructions counted by callgrind (Release build with symbols), start-up and shutdown included.",
        "The run loop holds %.1f%% of them: %s instructions per world step." % (
            100.0 * loop / total, "{:,}".format(loop // int(steps))),
        "",
        "Inclusive: a function and everything it calls",
        "%9s %15s  %s" % ("share", "instructions", "function"),
    ] + table(inclusive, 30) + [
        "",
        "Self: a function's own instructions, code inlined into it included",
        "%9s %15s  %s" % ("share", "instructions", "function"),
    ] + table(exclusive, 25)
    with open(out_txt, "w") as handle:
        handle.write("\n".join(lines) + "\n")


def fast_mode(rounds_txt, profiles_txt):
    """Prints the ratio table, median and spread by size, and the profile table."""
    by_size = {}
    with open(rounds_txt) as handle:
        for line in handle:
            _, cars, items, window, frames, headless = line.split()
            by_size.setdefault((int(cars), int(items)), []).append(
                (float(window), float(frames), float(headless)))
    print("Generations per second, median of the rounds (lowest to highest); the ratio is each round's pair")
    print("%11s %22s %20s %24s %24s" % ("cars/items", "window", "frames/s", "velmora-headless",
                                       "ratio window/headless"))
    for (cars, items), rows in sorted(by_size.items()):
        def spread(values, form):
            return ("%s (%s to %s)" % (form, form, form)) % (statistics.median(values), min(values), max(values))
        print("%11s %22s %20s %24s %24s" % (
            "%d/%d" % (cars, items), spread([r[0] for r in rows], "%.1f"), spread([r[1] for r in rows], "%.1f"),
            spread([r[2] for r in rows], "%.1f"), spread([r[0] / r[2] for r in rows], "%.2fx")))
    print()
    print("Where fast mode's time goes, share of the clock time. \"stepping thread\": the world steps on")
    print("a thread of its own, and world-step and animation are shares of its clock, the rest of the")
    print("window thread's (other: asleep until the next frame while the world steps). \"as it was\": one")
    print("poll, one step and one animation pass per pass on the window thread. Drawing is the window")
    print("thread's processor time in a frame; waiting is the rest of the frame's clock time, on the")
    print("renderer's threads and the X server. The world step includes the panel's count of it.")
    parts = ["world-step", "animation", "event-poll", "drawing", "waiting", "other"]
    print("%11s %-15s %10s %9s" % ("cars/items", "pass", "gen/s", "frames/s") +
          "".join("%12s" % part for part in parts))
    with open(profiles_txt) as handle:
        lines = [line.split() for line in handle if line.strip()]
    for index in range(0, len(lines), 4):
        pass_name, cars, items = lines[index]
        rates = dict(zip(lines[index + 1][0::2], lines[index + 1][1::2]))
        shares = dict(zip(lines[index + 2][1::2], lines[index + 2][2::2]))
        print("%11s %-15s %10s %9s" % ("%s/%s" % (cars, items),
                                       "stepping thread" if pass_name == "profile" else "as it was",
                                       rates["generations/s"], rates["frames/s"]) +
              "".join("%12s" % shares[part] for part in parts))
        print("%11s %-15s %s" % ("", "", " ".join(lines[index + 3])))


def main(arguments):
    commands = {"throughput": (throughput, 4), "parallelism": (parallelism, 3), "learning": (learning, 2),
                "profile": (profile, 4), "identity": (identity, None), "fast-mode": (fast_mode, 2)}
    if len(arguments) < 1 or arguments[0] not in commands:
        sys.exit(__doc__)
    count = commands[arguments[0]][1]
    if (count is None and (len(arguments) < 5 or len(arguments) % 2 == 0)) or (
            count is not None and len(arguments) - 1 != count):
        sys.exit(__doc__)
    function, _ = commands[arguments[0]]
    function(*arguments[1:])


if __name__ == "__main__":
    main(sys.argv[1:])
