/*
 * Reads a seed network from a Torvex file and creates the store views that grow an export from it.
 * Loading goes from file to XML document to binder to network; a failure on the way prints its
 * reason and throws CRunExit with 1.
 */
#include "grownnetwork.h"

#include "exportview.h"
#include "libraryfailure.h"
#include "runexit.h"
#include "statement.h"
#include "torvexloader.h"

#include <iostream>
#include <memory>

void readSeedNetwork(const std::string& inputFile, CNetwork& inputNetwork)
{
    std::cout << "Reading XML...\n";
    // Held by pointer so that it can be freed before the network is built, which keeps the two
    // from being in memory together.
    std::unique_ptr<TiXmlDocument> doc(new TiXmlDocument);
    std::string error;
    if (!kiv::loadTorvexFile(inputFile, *doc, error)) {
        std::cout << "Could not load file " << inputFile << ". Error='" << error << "'. Exiting.\n";
        throw CRunExit(1);
    }
    std::cout << "Done \n"
              << "Creating Network...\n";
    // Covers both binder calls, so a refusal while taking the document or while filling the
    // network ends the same way.
    try {
        CTorvex binder;
        binder.set(*doc);
        // The binder holds its own copy; the file's document can go now.
        doc.reset();
        binder.get(inputNetwork);
    } catch (const kiv_exception& e) {
        reportLibraryFailure(e);
        throw CRunExit(1);
    }
    std::cout << "Done \n";
}

void getFullNet(PGconn* conn, const CNetwork* myNetwork)
{
    std::cout << "\nWriting Network Query....\n";
    std::string statement = "create view fullnetwork_internal as select * from node where ";
    // Stays empty until one id is written, so that OR stands only between conditions, also where
    // one node set follows another.
    const char* joiner = "";
    for (const CNodeSet& nodes : myNetwork->nodeSets()) {
        for (const CNode& node : nodes) {
            statement += " ";
            statement += joiner;
            statement += " nodeid='" + escapeLiteral(conn, node.id()) + "'";
            joiner = "OR";
        }
    }
    requireStatus(conn, statement, PGRES_COMMAND_OK);
    std::cout << "Done\n"
              << "\nCreating Export View....\n";
    requireStatus(conn, "create view " + dbView() + " as SELECT nodeid FROM fullnetwork(1)", PGRES_COMMAND_OK);
    std::cout << "Done\n";
}
