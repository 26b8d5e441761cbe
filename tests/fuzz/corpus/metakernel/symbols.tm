KPL/MK

   Kernels of the synthetic set, reached through a path symbol, with a name
   continued on the next line.

\begindata
   PATH_VALUES  = ( 'kernels' )
   PATH_SYMBOLS = ( 'KERNELS' )
   KERNELS_TO_LOAD = ( '$KERNELS/qent_synthetic.tls'
                       '$KERNELS/qent_syn+'
                       'thetic.tsc' )
   KERNELS_TO_LOAD += ( '$KERNELS/qent_synthetic.tf' )
\begintext

   The end.
