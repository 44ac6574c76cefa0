#!/usr/bin/env bash
# Builds a content folder for the scripted play runs: the shipped content with
# the two play levels as the whole level order, so the stored moves stay valid
# whatever levels the game ships.
set -euo pipefail
source_content="$1"
target="$2"
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cp -r "$source_content" "$target"
rm -f "$target"/Levels/*.json
cp "$here"/Levels/*.json "$target/Levels/"
cp "$here/LevelDataManager.json" "$target/LiveOps/LevelDataManager.json"
