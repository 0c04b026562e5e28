# Plots a sweep's summary written by sweep_summary.py: one point per
# configuration with its 95% confidence interval over seeds.
# Usage: gnuplot -e "data='summary.csv'; output='summary.png'; last='10'" sweep.gp
set datafile separator ","
set datafile missing ""
set terminal pngcairo size 960,560 font "DejaVu Sans,10"
set output output
set title sprintf("velmora-headless sweep: best fitness over the last %s generations, mean over seeds with 95%% CI", last)
set ylabel "best fitness (items collected by a car)"
set xtics rotate by -30 left noenhanced
set key off
set grid ytics
set offsets 0.5, 0.5, 0, 0
plot data using 0:"mean_best":"ci95_low":"ci95_high":xticlabels(1) with yerrorbars pointtype 7 linecolor rgb "#1f5fa8", \
     data using 0:"mean_best" with points pointtype 7 linecolor rgb "#1f5fa8"
