#include "log/SysLogSocketStream.h"

#include "platform/sys/TcpClient.h"

void TWinSocketStream::Write(std::string_view sData) { m_Socket.SendAll(sData); }
