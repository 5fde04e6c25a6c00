#!/bin/sh
# usage: run-java-test.sh JAVA API_LIBRARY FAKE_CORE KEY_FOLDER CLASSPATH CLASS [ARGUMENT ...]
# Runs a Java program with checked JNI against a copy of the public API library beside the fake core (and the demo
# key files), in the test's private folder. The program finds the folder and the fake core's call log in the
# properties sarn.folder and sarn.calls.
set -eu
java=$1 library=$2 core=$3 keys=$4 classpath=$5 class=$6
shift 6
folder=$SARN_TEST_DIR/api
mkdir -p "$folder"
cp "$library" "$folder/libSARN_API.so"
cp "$core" "$folder/libQVCore.so"
cp "$keys/public.key" "$keys/uidai_auth_stage.cer" "$folder/"
LC_ALL=C.UTF-8 SARN_FAKE_CORE_LOG=$folder/calls.log exec "$java" -Xcheck:jni -Djava.library.path="$folder" \
  -Dsarn.folder="$folder" -Dsarn.calls="$folder/calls.log" -cp "$classpath" "$class" "$@"
