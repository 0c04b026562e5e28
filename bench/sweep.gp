# Plots a sweep's summary written by sweep_summary.py: one point per
# configuration with its 95% bootstrap interval over seeds.
# Usage: gnuplot -e "data='summary.csv'; output='summary.png'; last='10'; count='4'; longest='20'; note=''" sweep.gp
# count is the number of configurations, longest the length of the longest label.
# A note such as "partial sweep: 3 of 4 runs" is added to the title.
set datafile separator ","
set datafile missing ""
# The labels hang below the plot, which keeps its height however long they are.
set terminal pngcairo size 960, 480 + 7 * int(longest) font "DejaVu Sans,10"
set output output
set title sprintf("velmora-headless sweep: best fitness over the last %s generations, mean over seeds with 95%% bootstrap CI%s", \
                  last, note eq "" ? "" : "\n" . note) noenhanced
set ylabel "best fitness (items collected by a car)"
# Labels hang down from their tick and are laid out below the plot, so that
# long ones are never cut at the picture's edge.
set xtics rotate by 90 right noenhanced
set key off
set grid ytics
# Every configuration has its place, those without runs too.
set xrange [-0.5:int(count) - 0.5]
set offsets 0, 0, graph 0.08, 0
set yrange [0:*]
# A configuration of one seed has no interval: its bar shrinks to its point.
bound(name) = strcol(name) eq "" ? column("mean_best") : column(name)
plot data using 0:"mean_best":(bound("ci95_low")):(bound("ci95_high")):xticlabels(strcol("label")) \
         with yerrorbars pointtype 7 linecolor rgb "#1f5fa8"
