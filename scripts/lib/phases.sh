# Phase clock for the build and test scripts. `phase NAME` ends the running
# phase, printing its wall-clock and CPU time, and starts the next one;
# `phase_end` ends it without starting another. When the script exits, also
# on a failure, the last phase ends and the outermost script prints the table
# of all phases, also those of the scripts it ran (they share one table
# through TARVO_PHASE_TABLE). CPU time is the user and system time of the processes
# the phase waited for: on a shared machine it shows the work done, while
# the wall clock also shows the waiting. Sourced, not run.

_phase_name=""
_phase_wall=0
_phase_cpu=0
_phase_owner=0
if [[ -z ${TARVO_PHASE_TABLE:-} ]]; then
  TARVO_PHASE_TABLE=$(mktemp)
  export TARVO_PHASE_TABLE
  _phase_owner=1
fi

# Sets _phase_cpu_sample to the user plus system seconds of every finished
# child of this shell. Runs `times` in this shell itself: in a command
# substitution it would see only the subshell's children.
_phase_cpu_sample=0
_phase_cpu_read() {
  local out
  out=$(mktemp)
  times >"$out"
  # The second line holds the children: "0m12.345s 0m1.234s".
  _phase_cpu_sample=$(awk 'NR == 2 {
         s = 0
         for (i = 1; i <= 2; i++) { split($i, p, /[ms]/); s += p[1] * 60 + p[2] }
         printf "%.1f", s
       }' "$out")
  rm -f "$out"
}

phase_end() {
  [[ -n $_phase_name ]] || return 0
  local wall cpu row
  wall=$((SECONDS - _phase_wall))
  _phase_cpu_read
  cpu=$(awk -v a="$_phase_cpu_sample" -v b="$_phase_cpu" 'BEGIN { printf "%.0f", a - b }')
  row=$(printf '%-40s %4dm%02ds %7ss CPU' "$_phase_name" $((wall / 60)) $((wall % 60)) "$cpu")
  echo "$row" >>"$TARVO_PHASE_TABLE"
  echo "-- $row"
  _phase_name=""
}

phase() {
  phase_end
  _phase_name=$1
  _phase_wall=$SECONDS
  _phase_cpu_read
  _phase_cpu=$_phase_cpu_sample
  echo "== $1"
}

_phase_summary() {
  phase_end
  ((_phase_owner)) || return 0
  echo "== phase times (wall clock, CPU time of the phase's processes)"
  cat "$TARVO_PHASE_TABLE"
  printf '%-40s %4dm%02ds\n' "total" $((SECONDS / 60)) $((SECONDS % 60))
  rm -f "$TARVO_PHASE_TABLE"
}
trap _phase_summary EXIT
