#include "importrun.h"

#include "commandline.h"
#include "connection.h"
#include "importedges.h"
#include "importnodes.h"
#include "importquery.h"
#include "loadsettings.h"
#include "netxml2.h"
#include "runexit.h"
#include "torvexloader.h"

#include <tinyxml.h>

#include <ctime>
#include <iostream>
#include <string>

namespace {

// The binder's refusal of a file: its message, then the earlier ones that
// tell where in the file it arose.
void reportRefusal(const kiv_exception& e)
{
    std::cout << e.what() << "\n";
    for (const std::string& earlier : e.stack())
        std::cout << "   " << earlier << "\n";
}

// Reads the file into the network. The document and the binder go as soon as
// they are used up, so that the network does not share the memory with them.
// False, after the message, when the file cannot be read.
bool readNetwork(const std::string& path, CNetwork& myNetwork)
{
    CTorvex binder;
    {
        std::cout << "Reading XML...\n";
        TiXmlDocument doc;
        std::string error;
        if (!kiv::loadTorvexFile(path, doc, error)) {
            std::cout << "Could not load file " << path << ". Error='" << error << "'. Exiting.\n";
            return false;
        }
        std::cout << "Done \n"
                  << "Creating Network...\n";
        try {
            binder.set(doc);
        } catch (const kiv_exception& e) {
            reportRefusal(e);
            return false;
        }
    }
    try {
        binder.get(myNetwork);
    } catch (const kiv_exception& e) {
        reportRefusal(e);
        return false;
    }
    std::cout << "Done \n";
    return true;
}

int run(int argc, char** argv)
{
    CNetwork myNetwork;
    CLoadSettings settings;
    kiv::cmdline::ArgTable table = loadArgTable(settings);
    if (argc == 1) {
        std::cout << kiv::cmdline::helpOutput(LOAD_DESCRIPTION, argv[0], table);
        return 0;
    }
    std::string cmdline, errmsg, errmark;
    if (!kiv::cmdline::scanArgs(argc, argv, table, cmdline, errmsg, errmark)) {
        std::cout << kiv::cmdline::errorOutput(cmdline, errmsg, errmark);
        return 1;
    }

    std::cout << connectionString(settings.db_host, settings.db_user, settings.db_name) << "\n";
    std::cout << static_cast<long long>(std::time(nullptr)) << "\n";
    CConnection store(
        connectionString(settings.db_host, settings.db_user, settings.db_name, storePassword()));
    PGconn* conn = store.get();

    // The network is complete before the transaction begins, so a file that
    // cannot be read leaves the store untouched.
    if (!readNetwork(settings.input_file, myNetwork))
        return 1;

    std::cout << "Database Update...\n";
    runQuery(conn, "BEGIN WORK");
    const std::string docID = setSource(conn, settings.input_file);
    getNodes(conn, myNetwork, docID);
    getEdges(conn, myNetwork);
    commitWork(conn);
    std::cout << "Done \n";
    return 0;
}

} // namespace

int runImport(int argc, char** argv)
{
    try {
        return run(argc, argv);
    } catch (const CRunExit& end) {
        return end.status();
    }
}
