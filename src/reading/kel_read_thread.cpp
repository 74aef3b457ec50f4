#include "reading/kel_read_thread.h"

Kel_Read_Thread::Kel_Read_Thread(QObject *parent) : QThread(parent) { }
Kel_Read_Thread::~Kel_Read_Thread() = default;
int32_t Kel_Read_Thread::prepare(const QString &, RawFileBuffer *, MpoMeta *, uint32_t) { return PrepareCannotOpen; }
QString Kel_Read_Thread::readPath() const { return read_path; }
bool Kel_Read_Thread::parallaxFound() const { return parallax_found; }
void Kel_Read_Thread::run() { }
void Kel_Read_Thread::readWhole() { }
void Kel_Read_Thread::readMpo() { }
