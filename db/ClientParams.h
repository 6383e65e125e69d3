#pragma once
// How the connection settings of a database type reach a real database on Linux. The driver
// table (db/DriverTable.h) keeps the original's dbExpress values; the client that actually
// connects is chosen by g_Qalmo.client:
// - "sqlite": the embedded database file g_Qalmo.mssqldatabase (SQL Server dialect);
// - "odbc" (or anything else): unixODBC, by type:
//     MSSQLODBC (2): the data source named by sHost;
//     MSSQL (0):     a DSN-less string with driver g_Qalmo.mssqldriver, Server=mssqlserver,
//                    Database=mssqldatabase, TDS_Version=7.4;
//     ORACLE (1):    a DSN-less string with driver g_Qalmo.oracledriver and DBQ=sHost.
// User and password travel as UID/PWD in DSN-less strings (in the params otherwise). Every
// value placed in a connection string is quoted by GOdbcConnectValue, so a password with ';'
// or '}' cannot add attributes to the string.

#include <string>

#include "platform/sqlclient/SqlClient.h"

TSqlConnectParams GClientParams(int iDbType, const std::string& sHost, const std::string& sUser,
                                const std::string& sPassword);

// An ODBC attribute value: unchanged when it holds none of ; { } = and no blank at its ends,
// otherwise between braces with every '}' doubled.
std::string GOdbcConnectValue(const std::string& sValue);

// The login timeout in seconds used for every client connection.
constexpr int DB_LOGIN_TIMEOUT_SECONDS = 15;
