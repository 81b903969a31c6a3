// The preparation steps between the second chunk pass and the game start:
// extensions, option constants, scripts (with the global initialisation
// code on the global object and, with the object model, each bytecode
// script's top level once), time lines, objects, rooms, sounds. Each step
// prints its line before it runs; the first failing step shows its text and
// stops the sequence.
//
// What must stay true: the order of the steps and their log lines; the
// global initialisation code runs before any instance exists, with the
// global-variables object as self and other.
#pragma once

#include <cstdint>

// soundStep is the sound step's work (opening the output and preparing the
// sounds); without one the step prepares nothing (the tests' harness, which
// plays no sound).
bool PrepareGame(void (*soundStep)() = nullptr);
bool Script_Prepare();
bool TimeLine_Prepare();
bool Object_Prepare();
bool Room_Prepare();
// Defines the option constants kept from OPTN; false (after the constant
// table showed "Constant name %s  is not valid.") at the first bad name.
bool ConstantTable_CheckNames();

