#!/bin/sh
# check-tool-run.sh CASE RUN_SCRIPT APP ENCIPHER SERVE SIMULATOR
#
# One run of the project's command-line tools and what it must show: CASE is
# the test's name; RUN_SCRIPT, APP, ENCIPHER, SERVE and SIMULATOR are the
# duroz-run-script, duroz-app, duroz-encipher, duroz-loopback-serve and
# duroz-simulator programs. The scripts and expected outputs it
# names sit beside this file. Exits 0 when the run shows what it must.

case_name=$1
run=$2
app=$3
encipher=$4
serve=$5
simulator=$6
here=$(dirname "$0")
tab=$(printf '\t')

# A script that checks itself: its last line is "<name>: ok" once every check
# held, and it may write below DUROZ_SCRATCH, a folder of its own.
checks_itself() {
    scratch=$(mktemp -d) && out=$(DUROZ_SCRATCH="$scratch" "$run" --frames 2 "$here/$1.lua")
    status=$?
    rm -rf "$scratch"
    echo "$out"
    test $status -eq 0 && echo "$out" | grep -q ': ok$'
}

case $case_name in
run_script_prints)
    out=$("$run" --frames 2 "$here/prints.lua") &&
        echo "$out" | grep -q "^\\[LUA-print\\] runner says${tab}1${tab}true\$"
    ;;
run_script_calls_cc)
    out=$("$run" "$here/calls_cc.lua") &&
        echo "$out" | grep -q "^\\[LUA-print\\] cc says${tab}3${tab}10${tab}cc.EventKeyboard${tab}1${tab}true${tab}table\$"
    ;;
# A node tree from a script, with its events in the order the handlers see them.
run_script_node_tree)
    "$run" --frames 2 "$here/node_tree.lua" | diff - "$here/node_tree.expected"
    ;;
# A sequence of a move, an eased move and a call-func, stepped by the action
# manager: one second of actions ends at the 61st frame of 1/60 s (the first
# frame only starts the clock), and not one frame sooner.
run_script_action_sequence)
    "$run" --frames 61 "$here/action_sequence.lua" | diff - "$here/action_sequence.expected"
    ;;
run_script_action_sequence_unfinished)
    "$run" --frames 60 "$here/action_sequence.lua" | diff - "$here/action_sequence_unfinished.expected"
    ;;
run_script_raises)
    out=$("$run" "$here/raises.lua")
    test $? -eq 1 && echo "$out" | grep -q 'stack traceback' && echo "$out" | grep -q 'raised on purpose'
    ;;
# The sample project launched as scripts/run launches it: its entry script
# runs through the application delegate, builds its scene and the run ends
# cleanly after its frames.
run_app_sample)
    out=$("$app" "$here/../../samples/hello") &&
        echo "$out" | grep -q '^\[LUA-print\] hello from the sample project$' &&
        echo "$out" | grep -q "^\\[LUA-print\\] masked score${tab}42\$"
    ;;
# The scene-node sample launched headless: every node of its scene made
# from Lua, without a Lua error.
run_app_scene_nodes)
    out=$("$app" --frames 3 "$here/../../samples/scene-nodes") &&
        echo "$out" | grep -q '^\[LUA-print\] scene nodes sample: ready$' &&
        ! echo "$out" | grep -q 'LUA ERROR'
    ;;
# The editor runtime's sample launched headless: its scene file's nodes
# made in order and its timeline playing, without a Lua error.
run_app_studio)
    out=$("$app" --frames 3 "$here/../../samples/studio") &&
        echo "$out" | grep -q '^\[LUA-print\] studio sample: made cc.Sprite ghost$' &&
        echo "$out" | grep -q '^\[LUA-print\] studio sample: playing 120 frames$' &&
        ! echo "$out" | grep -q 'LUA ERROR'
    ;;
# A project enciphered with its own key, named in its config.json, launches
# with it; the key never reaches the output.
run_app_project_key)
    dir=$(mktemp -d) && mkdir -p "$dir/src" &&
        printf 'print("deciphered with the project key")' > "$dir/plain.lua" &&
        "$encipher" k3yOfMine XXTEA "$dir/plain.lua" "$dir/src/engine.lua" &&
        printf '{"init_cfg": {"script_key": "k3yOfMine"}}' > "$dir/config.json" &&
        out=$("$app" --frames 1 "$dir")
    status=$?
    rm -rf "$dir"
    echo "$out"
    test $status -eq 0 && echo "$out" | grep -q '^\[LUA-print\] deciphered with the project key$' &&
        ! echo "$out" | grep -q k3yOfMine
    ;;
# The network objects against the loopback servers, under the runner and
# as the entry script of a project in the simulator's window.
run_script_network_objects)
    out=$("$serve" "$run" --frames 1000000 "$here/network_objects.lua")
    status=$?
    echo "$out"
    test $status -eq 0 && echo "$out" | grep -q '^\[LUA-print\] network_objects: ok$'
    ;;
run_simulator_network_objects)
    dir=$(mktemp -d) && mkdir -p "$dir/src" && cp "$here/network_objects.lua" "$dir/src/engine.lua" &&
        cp "$here/expect.lua" "$dir/src/" &&
        printf '{"init_cfg": {"name": "network"}}' > "$dir/config.json" &&
        out=$("$serve" "$simulator" "$dir" 2>&1)
    status=$?
    rm -rf "$dir"
    echo "$out"
    test $status -eq 0 && echo "$out" | grep -q '^\[LUA-print\] network_objects: ok$'
    ;;
# A sound played in real time: its finish callback ends the checks.
run_script_audio_playback)
    scratch=$(mktemp -d) && out=$(DUROZ_SCRATCH="$scratch" "$run" --frames 180 "$here/audio_playback.lua" 2>/dev/null)
    status=$?
    rm -rf "$scratch"
    echo "$out"
    test $status -eq 0 && echo "$out" | grep -q ': ok$'
    ;;
# Particle files the test writes: one with an embedded texture loads and
# emits at its rate; each hostile one gives nil and a line naming it.
run_script_particles)
    scratch=$(mktemp -d) && python3 "$here/make_particle_files.py" "$scratch" &&
        out=$(DUROZ_SCRATCH="$scratch" "$run" --frames 2 "$here/particles.lua")
    status=$?
    rm -rf "$scratch"
    echo "$out"
    test $status -eq 0 && echo "$out" | grep -q '^\[LUA-print\] particles: ok$' &&
        echo "$out" | grep -q 'hostile-bomb.plist: textureImageData: not inflated: inflates past' &&
        echo "$out" | grep -q 'hostile-base64.plist: textureImageData: bad base64' &&
        echo "$out" | grep -q 'hostile-count.plist: maxParticles 5e+06 is out of range' &&
        echo "$out" | grep -q "hostile-missing.plist: the texture 'gone.png' is not there" &&
        echo "$out" | grep -q 'hostile-xml.plist: not well-formed XML'
    ;;
# The hand-written functions, with a screenshot, a texture load and a
# console command over loopback TCP answered on later frames: the script
# ends the run once all three came.
run_script_hand_written)
    out=$("$run" --frames 1000000 "$here/hand_written.lua")
    status=$?
    echo "$out"
    test $status -eq 0 && echo "$out" | grep -q '^\[LUA-print\] hand_written: ok$'
    ;;
# A scene file's timeline plays over half a second of frames.
run_script_studio_scene)
    scratch=$(mktemp -d) && out=$(DUROZ_SCRATCH="$scratch" "$run" --frames 45 "$here/studio_scene.lua")
    status=$?
    rm -rf "$scratch"
    echo "$out"
    test $status -eq 0 && echo "$out" | grep -q '^\[LUA-print\] studio_scene: ok$'
    ;;
# An armature file played by the director's frames: the script ends the
# run once its movement completed.
run_script_armatures)
    scratch=$(mktemp -d) && out=$(DUROZ_SCRATCH="$scratch" "$run" --frames 600 "$here/armatures.lua")
    status=$?
    rm -rf "$scratch"
    echo "$out"
    test $status -eq 0 && echo "$out" | grep -q '^\[LUA-print\] armatures: ok$' &&
        echo "$out" | grep -q 'walker.exported: only JSON armature files are read'
    ;;
run_script_*)
    checks_itself "${case_name#run_script_}"
    ;;
*)
    echo "check-tool-run.sh: no case $case_name" >&2
    exit 2
    ;;
esac
