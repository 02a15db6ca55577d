#pragma once
// A second controller on the same line (the slave of a master and slave
// pair): it answers the identification requests addressed to the second
// controller with its own block.
#include <QByteArray>

class SimSecondController {
public:
    explicit SimSecondController(const QByteArray& Identification);

    // The reply to one request of the program (a whole protocol-1 packet as
    // sent); empty when the request is not its identification.
    QByteArray Answer(const QByteArray& Request);

private:
    QByteArray FIdentification;
};
