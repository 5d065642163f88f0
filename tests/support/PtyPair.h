#pragma once

#include <QByteArray>
#include <QString>

// A pseudo-terminal pair for driver tests: the test plays the far end on the master, the code
// under test opens SlavePath(). The slave starts in raw mode. The fixture keeps its own slave
// descriptor open (KeepSlaveOpen) so the test can read the line settings the code left; close
// it to see the master's hang-up behaviour.
class PtyPair {
public:
    PtyPair();
    ~PtyPair();
    PtyPair(const PtyPair&) = delete;
    PtyPair& operator=(const PtyPair&) = delete;

    bool IsValid() const { return m_master >= 0; }
    QString SlavePath() const { return m_slavePath; }
    int MasterFd() const { return m_master; }
    // The fixture's own slave descriptor (-1 after CloseOwnSlave).
    int OwnSlaveFd() const { return m_slave; }
    void CloseOwnSlave();
    void CloseMaster();

    // Writes all bytes to the master (the far end sends them).
    bool Send(const QByteArray& bytes);
    // Reads from the master until `count` bytes came or `timeoutMs` passed.
    QByteArray Receive(int count, int timeoutMs);

    // Bytes the far end sent that wait at the slave to be read (the port's input queue).
    int WaitingAtSlave() const;
    // Bytes the slave side wrote that the far end has not read yet.
    int WaitingAtMaster() const;

private:
    int m_master = -1;
    int m_slave = -1;
    QString m_slavePath;
};

// The number of open descriptors of this process.
int OpenDescriptorCount();
