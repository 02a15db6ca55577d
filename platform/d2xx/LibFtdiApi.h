#pragma once
#include "platform/d2xx/FtdiApi.h"

// The cable driver over libftdi1: lists the FTDI chips on the USB buses and
// opens them as LibFtdiWire. Location ids are the bus number in bits 16-23
// and the port path, four bits a hub level, in bits 0-15. The system gives
// these cables no COM number; their tty is the one ftdi_sio made while it
// drives the chip. A cable with a serial number is opened by it, so that
// two chips whose locations coincide are told apart.
class LibFtdiApi : public FtdiApi {
public:
    ~LibFtdiApi() override;

protected:
    bool ListDevices(std::vector<TNode>& List) override;
    std::unique_ptr<TFtdiWire> OpenWire(const TNode& Node) override;
    QString TtyPath(const TNode& Node) override;
    DWORD DriverVersion() const override;
};
