// placeholder until the output engines land
