#!/usr/bin/env bash
# bench/run.sh BENCH_BIN_DIR [WINDOWS_BENCH_DIR]: runs every benchmark under
# a virtual X server and prints the table of figures and goals; with the
# second, the Windows program's rows under 32-bit Wine too.
set -euo pipefail
bin=$1 windows=${2:-}
# Start-up times on a shared machine scatter by a tenth around their median:
# 31 runs of each window moved the ratio of the medians by a few hundredths
# from one bench to the next, 101 by about one.
runs=${QINGHE_BENCH_RUNS:-101}

. "$(dirname "$0")/../scripts/xvfb.sh"
trap '[ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true' EXIT
use_utf8_locale
start_xvfb 1600x1200x24 /dev/null
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

results=$(mktemp)
echo "==> Start-up and peak memory: $runs runs each, alternated"
"$bin/startup_bench" "$runs" "$bin/qinghe_first_frame_program" "$bin/qinghe_first_frame_minimal" >>"$results"
# The CPU share of so light a load moves by a few tenths of a point from
# run to run on a shared machine: five runs each, the median, and the
# fidelity of the worst run.
rolls=${QINGHE_BENCH_ROLLS:-5}
echo "==> Rolling draw: 10 ms for 5 s, the program and a bare Qt label, $rolls runs each"
samples=$(mktemp)
for _ in $(seq "$rolls"); do "$bin/rolling_bench"; "$bin/minimal_rolling"; done >"$samples"
grep '_cpu_pct ' "$samples" | awk -f "$(dirname "$0")/median.awk" >>"$results"
awk '
    { v[$1, ++n[$1]] = $2 }
    END {
        worst = 1
        for (i = 1; i <= n["rolling_draws"]; i++)
            if (v["rolling_draws", i] / v["rolling_requested", i] <= v["rolling_draws", worst] / v["rolling_requested", worst]) worst = i
        printf "rolling_draws %d\nrolling_requested %d\n", v["rolling_draws", worst], v["rolling_requested", worst]
    }' "$samples" >>"$results"
rm -f "$samples"
echo "==> Draw cost"
"$bin/draw_bench" --benchmark_min_time=0.5 --benchmark_color=false | grep -E '^(next|generator|draw)_ns' >>"$results"
echo "==> Export of 32,767 entries"
"$bin/export_bench" >>"$results"
echo "==> Fairness: 43,000 draws, the chart in docs/fairness.svg"
"$bin/fairness_chart" "$(dirname "$0")/../docs/fairness.svg" >>"$results"
if [ -n "$windows" ]; then
    echo "==> The Windows program under 32-bit Wine, against a bare Win32 window"
    "$(dirname "$0")/wine_run.sh" "$windows" >>"$results"
fi

awk -v cores="$(nproc)" -v date="$(date -u +%Y-%m-%d)" '
    { v[$1] = $2 }
    function verdict(ok) { return ok ? "met" : "MISSED" }
    END {
        printf "\nBenchmarks, %s, %d cores\n\n", date, cores
        printf "| Figure | Measured | Goal | |\n|---|---|---|---|\n"
        r = v["startup_ms_program"] / v["startup_ms_minimal"]
        printf "| Start-up to first frame | %.1f ms vs %.1f ms minimal = %.2fx | <= 1.25x | %s |\n", v["startup_ms_program"], v["startup_ms_minimal"], r, verdict(r <= 1.25)
        r = v["peak_kib_program"] / v["peak_kib_minimal"]
        printf "| Peak memory | %.1f MiB vs %.1f MiB minimal = %.3fx | <= 1.0x | %s |\n", v["peak_kib_program"] / 1024, v["peak_kib_minimal"] / 1024, r, verdict(r <= 1.0)
        r = v["rolling_draws"] / v["rolling_requested"]
        printf "| Rolling fidelity | %d of %d draws = %.3f | >= 0.97 | %s |\n", v["rolling_draws"], v["rolling_requested"], r, verdict(r >= 0.97)
        printf "| CPU while rolling | %.1f%% of a core, median of runs (bare Qt label: %.1f%%) | <= 3%% | %s |\n", v["rolling_cpu_pct"], v["minimal_rolling_cpu_pct"], verdict(v["rolling_cpu_pct"] <= 3)
        r = v["draw_ns"] / v["generator_ns"]
        printf "| Draw cost | %.1f ns vs %.1f ns re-seed and next value = %.2fx (next value alone: %.1f ns) | <= 2x | %s |\n", v["draw_ns"], v["generator_ns"], r, v["next_ns"], verdict(r <= 2)
        printf "| Export, 32,767 entries | %.1f ms median | <= 50 ms | %s |\n", v["export_ms"], verdict(v["export_ms"] <= 50)
        printf "| Fairness, %d draws | chi-square %.1f with 42 degrees of freedom (a fair draw stays below %.1f in 95 runs of 100) | the chart: docs/fairness.svg | |\n", v["fairness_draws"], v["fairness_chi_square"], v["fairness_chi_square_95"]
        if ("wine_first_paint_ms_program" in v) {
            # Under Wine the floor for start-up and memory is the window with
            # the controls of the main window in their fonts, as Wine renders
            # every face in the process. The one-label window is for reference.
            r = v["wine_first_paint_ms_program"] / v["wine_first_paint_ms_controls"]
            printf "| Windows, Wine: start to first paint | %.1f ms vs %.1f ms for its controls alone = %.2fx (one-label window: %.2fx) | <= 1.05x | %s |\n", v["wine_first_paint_ms_program"], v["wine_first_paint_ms_controls"], r, v["wine_first_paint_ms_program"] / v["wine_first_paint_ms_minimal"], verdict(r <= 1.05)
            r = v["wine_first_paint_ms_program"] / v["wine_first_paint_ms_controls_faces"]
            printf "| Windows, Wine: start to first paint, against its controls finding their faces as the program must | %.1f ms vs %.1f ms = %.2fx | <= 1.05x | %s |\n", v["wine_first_paint_ms_program"], v["wine_first_paint_ms_controls_faces"], r, verdict(r <= 1.05)
            r = v["wine_peak_kib_program"] / v["wine_peak_kib_controls"]
            printf "| Windows, Wine: peak working set | %.1f MiB vs %.1f MiB for its controls alone = %.3fx (one-label window: %.2fx) | <= 1.05x | %s |\n", v["wine_peak_kib_program"] / 1024, v["wine_peak_kib_controls"] / 1024, r, v["wine_peak_kib_program"] / v["wine_peak_kib_minimal"], verdict(r <= 1.05)
            r = v["wine_rolling_cpu_pct_program"] / v["wine_rolling_cpu_pct_minimal"]
            printf "| Windows, Wine: CPU rolling at 10 ms, the pointer off the buttons | %.2f%% vs %.2f%% one-label window, with the wineserver = %.2fx | <= 1.0x | %s |\n", v["wine_rolling_cpu_pct_program"], v["wine_rolling_cpu_pct_minimal"], r, verdict(r <= 1.0)
            r = v["wine_rolling_cpu_pct_program_pointer_on_button"] / v["wine_rolling_cpu_pct_minimal_pointer_on_button"]
            printf "| Windows, Wine: CPU rolling at 10 ms, the pointer left on 停止 | %.2f%% vs %.2f%% one-label window with a button under the pointer = %.2fx | <= 1.10x | %s |\n", v["wine_rolling_cpu_pct_program_pointer_on_button"], v["wine_rolling_cpu_pct_minimal_pointer_on_button"], r, verdict(r <= 1.10)
            # The fair floor of the rolling draw paints the names the program
            # paints, the class names at random, about 30 a second, beside its
            # white 停止 button; the same through four names is for reference.
            r = v["wine_rolling_cpu_pct_program"] / v["wine_rolling_cpu_pct_fair"]
            printf "| Windows, Wine: CPU rolling at 10 ms, the pointer off the buttons, against the fair floor | %.2f%% vs %.2f%% one label painting 30 of the class names a second beside a white 停止 = %.2fx (through four names: %.2fx) | <= 1.0x | %s |\n", v["wine_rolling_cpu_pct_program"], v["wine_rolling_cpu_pct_fair"], r, v["wine_rolling_cpu_pct_program"] / v["wine_rolling_cpu_pct_fair_four"], verdict(r <= 1.0)
            r = v["wine_rolling_cpu_pct_program_pointer_on_button"] / v["wine_rolling_cpu_pct_fair_pointer_on_button"]
            printf "| Windows, Wine: CPU rolling at 10 ms, the pointer left on 停止, against the fair floor | %.2f%% vs %.2f%% the same with the pointer on its 停止 = %.2fx | <= 1.10x | %s |\n", v["wine_rolling_cpu_pct_program_pointer_on_button"], v["wine_rolling_cpu_pct_fair_pointer_on_button"], r, verdict(r <= 1.10)
            if ("wine_rolling_cpu_pct_variant" in v)
                printf "| (variant, for weighing a change) | %.2f%% off the buttons = %.2fx the fair floor; %.2f%% on 停止 = %.2fx | | |\n", v["wine_rolling_cpu_pct_variant"], v["wine_rolling_cpu_pct_variant"] / v["wine_rolling_cpu_pct_fair"], v["wine_rolling_cpu_pct_variant_pointer_on_button"], v["wine_rolling_cpu_pct_variant_pointer_on_button"] / v["wine_rolling_cpu_pct_fair_pointer_on_button"]
        }
    }' "$results"
rm -f "$results"
