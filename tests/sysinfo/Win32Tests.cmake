# The real Windows sources, run under Wine and checked against what the host says of the same facts.
