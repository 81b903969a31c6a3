#!/usr/bin/env bash
# Seeds for fuzz_skeletonjson: an atlas with two regions, a zero byte and
# a skeleton of three bones with skins, a bounding box, a mesh, an event
# and animations keyed on bones and slots; a second skeleton with weighted
# vertices, stepped and Bezier keys, IK, transform and path constraints,
# draw-order keys and a concave clipping attachment; a third with paths:
# open without constant speed (one length more than its curves), closed and
# weighted, and one of no length, constraints in each mode among an IK
# constraint, and keys of their position, spacing and mixes.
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
{
  printf 'page.png\nsize: 8,4\nred\n  xy: 0, 0\n  size: 4, 4\n'
  printf '\0'
  printf '{"bones":[{"name":"root"},{"name":"upper","parent":"root","length":10},{"name":"lower","parent":"upper","x":10,"length":10},{"name":"target","parent":"root","x":12,"y":5},{"name":"copy","parent":"root"}],'
  printf '"ik":[{"name":"arm","order":1,"bones":["upper","lower"],"target":"target","mix":0.5,"bendPositive":false},{"name":"look","order":2,"bones":["copy"],"target":"target"}],'
  printf '"transform":[{"name":"t","order":0,"bones":["copy"],"target":"upper","rotation":10,"x":2,"rotateMix":1,"translateMix":0.5,"scaleMix":0.5,"shearMix":1}],'
  printf '"path":[{"name":"rail","bones":["copy"],"target":"c"}],'
  printf '"slots":[{"name":"c","bone":"root","attachment":"clip"},{"name":"a","bone":"root","attachment":"red"},{"name":"m","bone":"upper","attachment":"mesh"},{"name":"b","bone":"root","attachment":"box"}],'
  printf '"skins":{"default":{"c":{"clip":{"type":"clipping","end":"m","vertexCount":6,"vertices":[-4,-4,4,-4,4,0,0,0,0,4,-4,4]},"track":{"type":"path","vertexCount":6,"lengths":[7],"vertices":[0,0,0,0,2,2,3,3,5,5,5,5]}},"a":{"red":{"width":8,"height":8}},'
  printf '"m":{"mesh":{"type":"mesh","path":"red","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],"vertices":[1,1,0,0,1,2,1,4,0,0.25,2,4,0,0.75,1,2,4,4,1]}},'
  printf '"b":{"box":{"type":"boundingbox","vertexCount":3,"vertices":[1,0,0,0,1,1,1,4,0,1,2,2,0,4,0.5,4,4,4,0.5]}}}},'
  printf '"animations":{"go":{"bones":{"upper":{"rotate":[{"time":0,"angle":0,"curve":"stepped"},{"time":0.5,"angle":30,"curve":[0.25,0,0.75,1]},{"time":1,"angle":90}]},'
  printf '"target":{"translate":[{"time":0,"x":0,"curve":0.3,"c2":0,"c3":0.7,"c4":1},{"time":1,"x":20,"y":-5}]}},'
  printf '"drawOrder":[{"time":0},{"time":0.5,"offsets":[{"slot":"a","offset":2}]}]}}}'
} > "$corpus/seed-constraints.bin"
{
  printf 'page.png\nsize: 8,4\nred\n  xy: 0, 0\n  size: 4, 4\n'
  printf '\0'
  printf '{"bones":[{"name":"root"},{"name":"b1","parent":"root","length":10},{"name":"b2","parent":"b1","x":10,"length":10},{"name":"b3","parent":"b2","x":10},{"name":"lift","parent":"root","y":5}],'
  printf '"slots":[{"name":"rail","bone":"root","attachment":"open"},{"name":"loop","bone":"lift","attachment":"ring"}],'
  printf '"path":[{"name":"p1","order":2,"bones":["b1","b2","b3"],"target":"rail","positionMode":"fixed","position":-5,"spacingMode":"proportional","spacing":0.3,"rotateMode":"chain","rotateMix":0.5,"translateMix":0.75},'
  printf '{"name":"p2","order":0,"bones":["b2"],"target":"loop","spacingMode":"percent","spacing":0.1,"rotateMode":"chainScale","rotation":15},'
  printf '{"name":"p3","bones":["b3","b1"],"target":"rail","spacingMode":"fixed","spacing":4}],'
  printf '"ik":[{"name":"k","order":1,"bones":["b1"],"target":"lift"}],'
  printf '"skins":{"default":{"rail":{"open":{"type":"path","constantSpeed":false,"vertexCount":9,"lengths":[10,25,25],"vertices":[-3,0,0,0,3,0,7,0,10,0,10,5,10,10,10,15,10,20]},'
  printf '"flat":{"type":"path","vertexCount":6,"lengths":[0],"vertices":[1,1,1,1,1,1,1,1,1,1,1,1]}},'
  printf '"loop":{"ring":{"type":"path","closed":true,"vertexCount":6,"lengths":[8,16],"vertices":[2,0,0,-2,0.5,4,0,-2,0.5,2,0,0,0,0.5,4,0,0,0.5,2,0,2,0,0.5,4,2,0,0.5,2,0,4,2,0.5,4,4,2,0.5,2,0,4,4,0.5,4,4,4,0.5,2,0,2,4,0.5,4,2,4,0.5]}}}},'
  printf '"animations":{"go":{"path":{"p1":{"position":[{"time":0,"position":-5},{"time":1,"position":30,"curve":"stepped"}],"spacing":[{"time":0,"spacing":0.3}],"mix":[{"time":0},{"time":0.5,"rotateMix":0,"translateMix":0.2}]},'
  printf '"p2":{"position":[{"time":0,"position":0},{"time":2,"position":3}]}},'
  printf '"slots":{"rail":{"attachment":[{"time":0.5,"name":"flat"},{"time":1,"name":"open"}]}}}}}'
} > "$corpus/seed-paths.bin"
