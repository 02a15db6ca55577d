#pragma once
#include "platform/d2xx/TFtdiW32Api.h"

// The cable driver over libftdi1: lists the FTDI chips on the USB buses and
// opens them as LibFtdiWire. Location ids are the bus number in bits 16-23
// and the port path, four bits a hub level, in bits 0-15. The system gives
// these cables no COM number.
class LibFtdiApi : public TFtdiW32Api {
public:
    ~LibFtdiApi() override;

protected:
    bool ListDevices(std::vector<TNode>& List) override;
    std::unique_ptr<TFtdiWire> OpenWire(const TNode& Node) override;
    DWORD DriverVersion() const override;
};
