// The matrix file formats: the token stream and the graph parsers.
#ifndef KIV_GRAPHPARSE_H
#define KIV_GRAPHPARSE_H

#include "graphparserdl.h"
#include "graphparserraw.h"
#include "graphparserucinet.h"
#include "tokenstream.h"

#endif
