// SPDX-License-Identifier: MIT
// The routes of qelweb: which method and path mean what, the page's static files, and the JSON
// error of every request that cannot be served.
#pragma once

#include "HttpServer.hpp"

#include <QByteArray>
#include <QString>

#include <map>
#include <string>

namespace web {

class Service;

class Api {
public:
    // Reads the page's files from `pageFolder` once; false when one is missing.
    Api(Service& service, const QString& pageFolder, QString* error);
    bool ok() const { return m_ok; }
    Response handle(const Request& r);

private:
    Response route(const Request& r);
    Service& m_service;
    struct StaticFile {
        std::string contentType;
        std::string body;
    };
    std::map<std::string, StaticFile> m_files; // request path -> file
    bool m_ok = false;
};

} // namespace web
