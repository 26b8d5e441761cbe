KPL/MK
\begindata
KERNELS_TO_LOAD = ( 'kernels/qent_synthetic.tpc', 'kernels/qent_synthetic.bsp' )
\begintext
