// The panel views land here.
