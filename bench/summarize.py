#!/usr/bin/env python3
"""Turns the benchmark's JSON results into a Markdown table of medians and ratios.

Each row sets side by side the runs that differ only in the implementation; the ratios divide
Stack<T>'s median time per item by each std::stack's, from the same run.
"""
import json
import sys

IMPLEMENTATIONS = ["Stack", "Stack+reserve", "unchecked", "vector", "vector+reserve", "deque"]

# The cases timed round by round in turn: what each measures, and its ratio columns (heading,
# counter).
PAIRED = {
    "paired": (
        "Steady state, the implementations timed in turn within each round: median ratios.",
        [("Stack / vector", "Stack/vector"), ("Stack / deque", "Stack/deque"),
         ("checks (Stack / unchecked)", "checks"), ("records (unchecked / vector)", "records")]),
    "pairedPopValue": (
        "Rvalues pushed, then taken back by `popValue()`, against moving `top()` out before "
        "`pop()`, on `std::stack` over `std::vector` and on Stack itself: median ratios.",
        [("popValue / std::stack's idiom", "Stack/vector"),
         ("popValue / Stack's top and pop", "Stack/topPop")]),
    "pairedEmplace": (
        "Lvalues copied in by `emplace`, against `std::stack::emplace`: median ratios.",
        [("Stack / std::stack", "Stack/vector")]),
    "pairedChecked": (
        "Stack against `std::stack` over `std::vector` built with the standard library's own "
        "checks (`_GLIBCXX_ASSERTIONS`, or libc++'s hardening in its fast mode), timed in turn: "
        "median ratios.",
        [("Stack / checked std::stack", "Stack/checked")]),
    "pairedPmr": (
        "Steady state over `std::pmr::vector`, each array from a `monotonic_buffer_resource` of "
        "its own: Stack against `std::stack`, timed in turn: median ratios.",
        [("Stack / std::stack (pmr)", "Stack/vector")]),
}


def main(path):
    with open(path, encoding="utf-8") as results_file:
        results = json.load(results_file)

    rows = {}
    faults = {}
    paired = {}
    spreads = {}
    for run in results["benchmarks"]:
        aggregate = run.get("aggregate_name")
        if aggregate not in ("median", "cv"):
            continue
        benchmark_case, kind, pushes, implementation, *size = run["run_name"].split("/")
        # The bulk rows are there for the instruction counts (count_instructions.sh).
        if benchmark_case == "bulk":
            continue
        key = (benchmark_case, kind, pushes, int(size[0]) if size else None)
        if benchmark_case in PAIRED:
            (paired if aggregate == "median" else spreads).setdefault(
                benchmark_case, {})[key[1:]] = run
            continue
        if aggregate != "median":
            continue
        rows.setdefault(key, {})[implementation] = run["per_item"] * 1e9
        if "faults_per_item" in run:
            faults.setdefault(key, {})[implementation] = run["faults_per_item"] * 1000

    context = results["context"]
    print_paired(paired, spreads)
    print(f"{context.get('compiler', '')}; {context['num_cpus']} CPUs at "
          f"{context['mhz_per_cpu']} MHz; Google Benchmark library built as "
          f"{context['library_build_type']}")
    print()
    if rows:
        print_every_case(rows, faults)


def print_every_case(rows, faults):
    """Each implementation timed on its own, one after another."""
    print("| case | items | pushes | N | Stack | Stack+reserve | unchecked records "
          "| std::stack (vector) | std::stack (vector+reserve) | std::stack (deque) "
          "| Stack / vector | Stack / deque |")
    print("|---|---|---|--:|--:|--:|--:|--:|--:|--:|--:|--:|")
    order = {"steady": 0, "pushTopPop": 1, "cold": 2}
    for key in sorted(rows, key=lambda k: (order.get(k[0], 9), k[1], k[2], k[3] or 0)):
        times = rows[key]
        benchmark_case, kind, pushes, size = key
        cells = [f"{times[i]:.2f}" if i in times else "" for i in IMPLEMENTATIONS]
        ratios = [f"{times['Stack'] / times[i]:.2f}" if i in times else ""
                  for i in ("vector", "deque")]
        print(f"| {benchmark_case} | {kind} | {pushes} | {size or ''} | "
              + " | ".join(cells + ratios) + " |")
    print()
    print("Median nanoseconds per item (one push, then one top and one pop).")
    if any(count > 0 for counts in faults.values() for count in counts.values()):
        print()
        print("| cold | items | pushes | N | Stack | Stack+reserve | std::stack (vector) "
              "| std::stack (vector+reserve) | std::stack (deque) |")
        print("|---|---|---|--:|--:|--:|--:|--:|--:|")
        for key in sorted(faults, key=lambda k: (k[1], k[2], k[3] or 0)):
            counts = faults[key]
            cells = [f"{counts[i]:.1f}" if i in counts else ""
                     for i in ("Stack", "Stack+reserve", "vector", "vector+reserve", "deque")]
            print(f"| | {key[1]} | {key[2]} | {key[3]} | " + " | ".join(cells) + " |")
        print()
        print("Median page faults per 1000 items in the cold case: memory new to the process.")


def print_paired(paired, spreads):
    """The cases timed round by round in turn: the ratios to hold to, and how far the
    repetitions of the least steady of them spread."""
    for benchmark_case, (caption, columns) in PAIRED.items():
        runs = paired.get(benchmark_case)
        if not runs:
            continue
        print("| items | pushes | N | " + " | ".join(heading for heading, _ in columns) + " |")
        print("|---|---|--:|" + "--:|" * len(columns))
        for key in sorted(runs):
            cells = [f"{runs[key][counter]:.2f}" for _, counter in columns]
            print(f"| {key[0]} | {key[1]} | {key[2]} | " + " | ".join(cells) + " |")
        print()
        print(caption)
        cvs = [(cv[counter], key, heading) for key, cv in spreads.get(benchmark_case, {}).items()
               for heading, counter in columns if counter in cv]
        if cvs:
            cv, key, heading = max(cvs)
            print(f"Widest spread over the repetitions: a coefficient of variation of {cv:.3f} "
                  f"({heading}, {' '.join(map(str, key))}).")
        print()


if __name__ == "__main__":
    main(sys.argv[1])
