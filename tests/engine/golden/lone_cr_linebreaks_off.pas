interfaceX
