#!/usr/bin/env bash
# Seeds for fuzz_skeletonjson: an atlas with two regions, a zero byte and
# a skeleton of three bones with skins, a bounding box, a mesh, an event
# and animations keyed on bones and slots.
set -euo pipefail
corpus=$1
{
  printf 'page.png\nsize: 8,4\nred\n  xy: 0, 0\n  size: 4, 4\ngreen\n  xy: 4, 0\n  size: 4, 4\n  orig: 4, 4\n  offset: 0, 0\n'
  printf '\0'
  printf '{"bones":[{"name":"root"},{"name":"arm","parent":"root","x":10},{"name":"hand","parent":"arm","x":10,"scaleX":2}],'
  printf '"slots":[{"name":"a","bone":"root","attachment":"red","color":"ff0000ff"},{"name":"b","bone":"hand","attachment":"green","blend":"additive"},{"name":"c","bone":"root","attachment":"box"},{"name":"m","bone":"arm","attachment":"mesh"}],'
  printf '"skins":{"default":{"a":{"red":{"width":4,"height":4}},"b":{"green":{"width":4,"height":4,"rotation":30}},"c":{"box":{"type":"boundingbox","vertexCount":3,"vertices":[0,0,4,0,0,4]}},"m":{"mesh":{"type":"mesh","path":"red","vertices":[0,0,4,0,4,4],"uvs":[0,0,1,0,1,1],"triangles":[0,1,2]}}},"alt":{"b":{"green":{"path":"red"}}}},'
  printf '"events":{"ping":{"int":1,"float":0.5,"string":"s"}},'
  printf '"animations":{"swing":{"bones":{"arm":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":350}],"translate":[{"time":0,"x":1,"y":2}],"scale":[{"time":0.5,"x":2,"y":1}]}},'
  printf '"slots":{"b":{"attachment":[{"time":0,"name":"green"},{"time":0.5,"name":null}],"color":[{"time":0,"color":"ffffffff"},{"time":1,"color":"00000000"}]}},"events":[{"time":0.25,"name":"ping"}]},"idle":{}}}'
} > "$corpus/seed.bin"
