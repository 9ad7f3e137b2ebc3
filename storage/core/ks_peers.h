#pragma once
// The connection slots as the storage services' handlers see them: who is connected on which
// service, the world-server code and group a registration wrote, and the sends. The program uses
// the engine's table; tests give a table of their own.
#include <cstdint>
#include <functional>
#include <string>

struct KsPeerInfo
{
    bool used = false;         // the slot number is not -1
    int type = 0;              // service type (ST_PELLAM, ST_KESTRIN, ST_EXKESTRIN)
    int16_t serverCode = -1;   // written by the registration
    int16_t serverGroup = -1;
    int peerKind = 0;          // written by the extended service's log-in
    std::string address;       // dotted peer address
    bool registered = false;   // the storage service's registration was accepted
    uint64_t connection = 0;   // the slot's connection now (0: a table without connections)
};

class KsPeers
{
public:
    virtual ~KsPeers() = default;
    virtual int Send(int slot, const uint8_t* frame, int size, const char* caller) = 0;
    virtual int SlotCount() = 0;
    virtual KsPeerInfo Peer(int slot) = 0;
    virtual void SetServerCode(int slot, int16_t code) = 0;
    virtual void SetServerGroup(int slot, int16_t group) = 0;
    virtual void SetPeerKind(int slot, int kind) = 0;
    // The asking connection registered on the storage service (for a frame that arrived after its
    // registration, also once it has gone), and marking it so.
    virtual bool Registered(int slot) { return Peer(slot).registered; }
    virtual void SetRegistered(int slot) = 0;
    virtual void Close(int slot) = 0;
    // The map-server group of a server code, -1 when the table does not list it.
    virtual int ServerGroup(int16_t serverCode) = 0;
    // The connection a handler means by the slot (the asking one for its own frame's slot), and
    // running work for it later: body's sends and slot changes reach that connection only; false
    // (body not run) once it has gone. A table without connections runs body at once.
    virtual uint64_t Connection(int slot) { return 0; }
    virtual bool RunFor(int slot, uint64_t connection, const std::function<void()>& body)
    {
        body();
        return true;
    }
    // Runs then for the asking connection once every queue of the storage service has run what reached it before
    // the frame this thread runs (its own queue has, in order); a table without queues runs it at once.
    virtual void AfterEveryQueue(int /*slot*/, std::function<void()> then) { then(); }
};

// The engine's slot table and the program's map-server table.
KsPeers& KsEnginePeers();

// Sends the frame to every used slot of the asking slot's service type whose server group equals
// group (the asking slot included when it belongs to the group). Returns the number of sends.
int KsRelayToGroup(KsPeers& peers, int askingSlot, uint16_t group, const uint8_t* frame, int size,
                   const char* caller);
