// The interpreter's operator handlers: arithmetic, conversion, bitwise and
// logical operators, and the comparisons with the in operator.
//
// Every two-operand handler works on one frame: the right-hand item on top
// of the stack, the left-hand item below it, each checked for bounds and
// recorded data type before it is read; a Variable item is read by its
// value kind; the result item takes the deep end of the space the operands
// held. Operand items are owned by the handler, which releases what they
// refer to once on every path, errors and thrown exceptions included.
//
// Integer truncation of a double gives one defined value outside the
// integer's range: NaN, infinities and out-of-range values truncate to
// INT32_MIN (32 bits) or INT64_MIN (64 bits).
#pragma once

#include <cstdint>

struct VMFrame;

int32_t VM_TruncToInt32(double x);

uint8_t* DoConv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoMul(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoDiv(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoRem(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoMod(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoAdd(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoSub(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoAnd(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoOr(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoXor(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoNeg(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoNot(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoShl(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoShr(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
uint8_t* DoSet(uint32_t word, uint8_t* sp, const uint8_t* operand, VMFrame* frame);
