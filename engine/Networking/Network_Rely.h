// Reliable UDP: on a UDP socket with it switched on, every framed datagram
// carries a checksummed header with a sequence number and is resent every
// 3 s until the receiver acknowledges it; the receiver checks the checksum,
// drops duplicates and acknowledges in batches, once a second or at once
// when 254 are pending. Delivery order is arrival order.
//
// What must stay true: the sequence counter and the peer records last the
// whole program, across game runs; the timers read the runner's clock; a
// datagram shorter than its type's header is dropped unread; the records
// are bounded (a peer keeps its last 255 sequence numbers, at most
// kRelyMaxPeers peers are kept, and a datagram is dropped after
// kRelyMaxResends resends).
#pragma once

#include <cstdint>

constexpr int32_t kRelyHeaderSize = 12;
constexpr int32_t kRelyRingSize = 255;
constexpr int32_t kRelyMaxResends = 10;
constexpr int32_t kRelyMaxPeers = 256;

int32_t Rely_Send(int32_t socketId, const char* host, int32_t port, const uint8_t* payload, int32_t size);
// True with the offset of the payload to deliver.
bool Rely_Receive(int32_t socketId, uint8_t* datagram, int32_t length, const char* sender, int32_t senderPort,
                  int32_t* payloadOffset);
bool Rely_RecordReceived(int32_t socketId, const char* sender, int32_t senderPort, uint32_t sequence);
bool Rely_Acknowledge(uint32_t sequence);
// The timers, at the end of each network step.
void Rely_Timers();
// The end of a game run: the datagrams awaiting acknowledgement are
// dropped, as every socket they went out through is closed with the run.
void Rely_EndRun();
// Every record dropped and the sequence counter back to 1, as at program
// start (tests).
void Rely_Reset();
int32_t Rely_PendingCount();
int32_t Rely_PeerCount();
