// The enumerant values of the engine's audio layer. The layer follows the
// OpenAL 1.1 programming model and speaks its numbers, so code written
// against that model reads the same here; it accepts exactly these values.
#pragma once

#include <cstdint>

enum : int32_t {
    AL_NONE = 0,
    AL_FALSE = 0,
    AL_TRUE = 1,
    AL_NO_ERROR = 0,

    AL_SOURCE_RELATIVE = 0x202,
    AL_CONE_INNER_ANGLE = 0x1001,
    AL_CONE_OUTER_ANGLE = 0x1002,
    AL_PITCH = 0x1003,
    AL_POSITION = 0x1004,
    AL_DIRECTION = 0x1005,
    AL_VELOCITY = 0x1006,
    AL_LOOPING = 0x1007,
    AL_BUFFER = 0x1009,
    AL_GAIN = 0x100A,
    AL_MIN_GAIN = 0x100D,
    AL_MAX_GAIN = 0x100E,
    AL_ORIENTATION = 0x100F,
    AL_SOURCE_STATE = 0x1010,
    AL_INITIAL = 0x1011,
    AL_PLAYING = 0x1012,
    AL_PAUSED = 0x1013,
    AL_STOPPED = 0x1014,
    AL_BUFFERS_QUEUED = 0x1015,
    AL_BUFFERS_PROCESSED = 0x1016,
    AL_REFERENCE_DISTANCE = 0x1020,
    AL_ROLLOFF_FACTOR = 0x1021,
    AL_CONE_OUTER_GAIN = 0x1022,
    AL_MAX_DISTANCE = 0x1023,
    AL_SEC_OFFSET = 0x1024,
    AL_SAMPLE_OFFSET = 0x1025,
    AL_BYTE_OFFSET = 0x1026,
    AL_SOURCE_TYPE = 0x1027,
    AL_UNDETERMINED = 0x1030,
    AL_FREQUENCY = 0x2001,
    AL_BITS = 0x2002,
    AL_CHANNELS = 0x2003,
    AL_SIZE = 0x2004,
    AL_DOPPLER_FACTOR = 0xC000,
    AL_DISTANCE_MODEL = 0xD000,
    AL_INVERSE_DISTANCE = 0xD001,
    AL_INVERSE_DISTANCE_CLAMPED = 0xD002,
    AL_LINEAR_DISTANCE = 0xD003,
    AL_LINEAR_DISTANCE_CLAMPED = 0xD004,
    AL_EXPONENT_DISTANCE = 0xD005,
    AL_EXPONENT_DISTANCE_CLAMPED = 0xD006,
    // The layer's own integer source parameter: play without distance,
    // cone or panning (every output channel gets the same gain).
    AL_NO_SPATIALISATION = 0xE000,

    AL_INVALID_NAME = 0xA001,
    AL_INVALID_ENUM = 0xA002,
    AL_INVALID_VALUE = 0xA003,

    ALC_CAPTURE_DEVICE_SPECIFIER = 0x310,
    ALC_CAPTURE_SAMPLES = 0x312,
    ALC_DEVICE_SPECIFIER = 0x1005,

    AL_FORMAT_MONO8 = 0x1100,
    AL_FORMAT_MONO16 = 0x1101,
    AL_FORMAT_STEREO8 = 0x1102,
    AL_FORMAT_STEREO16 = 0x1103,
    AL_FORMAT_QUAD8 = 0x1204,
    AL_FORMAT_QUAD16 = 0x1205,
    AL_FORMAT_QUAD32 = 0x1206,
    AL_FORMAT_51CHN8 = 0x120A,
    AL_FORMAT_51CHN16 = 0x120B,
    AL_FORMAT_51CHN32 = 0x120C,
    AL_FORMAT_61CHN8 = 0x120D,
    AL_FORMAT_61CHN16 = 0x120E,
    AL_FORMAT_61CHN32 = 0x120F,
    AL_FORMAT_71CHN8 = 0x1210,
    AL_FORMAT_71CHN16 = 0x1211,
    AL_FORMAT_71CHN32 = 0x1212,
    AL_FORMAT_QUAD8_LOKI = 0x10004,
    AL_FORMAT_QUAD16_LOKI = 0x10005,
    AL_FORMAT_MONO_FLOAT32 = 0x10010,
    AL_FORMAT_STEREO_FLOAT32 = 0x10011,
    AL_FORMAT_MONO_DOUBLE_EXT = 0x10012,
    AL_FORMAT_STEREO_DOUBLE_EXT = 0x10013,
};

// Bytes per sample and channel count of a format; 0 for a value that is
// no format.
int OAL_BytesPerSample(int32_t format);
int OAL_ChannelCount(int32_t format);
// Buffer data is accepted only in the mono and stereo formats; the
// multichannel ones describe output devices.
bool OAL_IsBufferFormat(int32_t format);
