#pragma once
// Everything the platform offers about the operating system, in one include: files and
// directories, OS error texts, the terminal, the TCP client and the host. Subsystems include
// this (or one of the headers below) and never the system headers themselves.

#include "platform/sys/Files.h"
#include "platform/sys/Host.h"
#include "platform/sys/OsError.h"
#include "platform/sys/TcpClient.h"
#include "platform/sys/Terminal.h"
